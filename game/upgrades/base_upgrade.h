#pragma once
// The base of every upgrade: what the upgrade screen shows and whether the player owns it. Exactly one
// asset per upgrade; play code, the save manager, analytics and the tree all hold the same object.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/fields.h"

namespace engine {
class World;
}

namespace dashlight {

enum class UpgradeState : int32_t { Locked = 0, Available = 1, Unlocked = 2 };

class BaseUpgrade : public engine::Asset {
public:
    std::string Name;
    std::string Description;
    int32_t Cost = 1;
    // A newly made asset is owned; its data and then the save file set the real value.
    bool Unlocked = true;

    // Applies the effect at the moment of play it hooks, in the world it is played in (an asset
    // outlives every scene). The base raises the OnExecution listeners.
    virtual void Execute(engine::World& world);
    void addOnExecution(std::function<void()> f) { OnExecution.push_back(std::move(f)); }

    template <class T>
    static void baseFields(engine::Fields<T>& f) {
        f("Name", &T::Name)("Description", &T::Description)("Cost", &T::Cost)("Unlocked", &T::Unlocked);
    }
    static void fields(engine::Fields<BaseUpgrade>& f) { baseFields(f); }

private:
    std::vector<std::function<void()>> OnExecution;
};

}  // namespace dashlight
