/*
 * A plain record without behaviour: fields() ties each member to a name, and TutorialManager keeps
 * a list of these records plus one ActiveState held by value, so assigning a stage to it copies
 * the vectors and later edits to one do not reach the other.
 */
#pragma once
// One stage of the guided tutorial, set per scene.
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace dashlight {

struct TutorialState {
    std::vector<engine::Vec3> EnemyLocations;  // offsets from the demonstrator
    engine::TemplateRef EnemyType;
    int EnemyHealth = 1;
    std::vector<engine::Vec3> AenJumpLocations;
    bool AenActive = true;
    float AenActivationTime = 0;
    bool PlayerActive = true;
    float PlayerActivationTime = 0;
    float TapActivationTime = 2.5f;
    std::vector<engine::Ref<engine::GameObject>> ObjectsToDisplay;
    std::vector<engine::Ref<engine::GameObject>> ObjectsToHide;
    bool AenTeleportsPlayer = true;
    int HitGoal = 0;
    int JumpLimit = 0;

    static constexpr bool isRecord = true;
    // The name strings are written by hand, so renaming a member leaves its registered name as it
    // was; a new member stays unregistered until it gets an entry here.
    static void fields(engine::Fields<TutorialState>& f) {
        f("EnemyLocations", &TutorialState::EnemyLocations)("EnemyType", &TutorialState::EnemyType);
        f("EnemyHealth", &TutorialState::EnemyHealth)("AenJumpLocations", &TutorialState::AenJumpLocations);
        f("AenActive", &TutorialState::AenActive)("AenActivationTime", &TutorialState::AenActivationTime);
        f("PlayerActive", &TutorialState::PlayerActive)("PlayerActivationTime", &TutorialState::PlayerActivationTime);
        f("TapActivationTime", &TutorialState::TapActivationTime);
        f("ObjectsToDisplay", &TutorialState::ObjectsToDisplay)("ObjectsToHide", &TutorialState::ObjectsToHide);
        f("AenTeleportsPlayer", &TutorialState::AenTeleportsPlayer);
        f("HitGoal", &TutorialState::HitGoal)("JumpLimit", &TutorialState::JumpLimit);
    }
};

}  // namespace dashlight
