#pragma once
// The moments of play the figure and the enemies report to the notification hub.
#include <cstdint>

namespace dashlight {
namespace Infrastructure::Enumerations {

enum class Notifications : int32_t { JumpStart = 0, JumpEnd = 1, GameOver = 2, TakeDamage = 3, HealthPickup = 4, Kill = 5 };

}  // namespace Infrastructure::Enumerations
using Infrastructure::Enumerations::Notifications;
}  // namespace dashlight
