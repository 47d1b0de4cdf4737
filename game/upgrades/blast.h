#pragma once
// Blast: every fifth jump end (a landing, or the re-aim of a chain dash) sets off a blast that
// strikes every enemy around the figure and shields the figure for a second.
#include "engine/core/fields.h"
#include "game/upgrades/base_upgrade.h"

namespace dashlight {

class Blast : public BaseUpgrade {
  public:
    float BlastRangeMult = 0.25f;
    engine::TemplateRef BlastPrefab;

    // Hooked to the hub's jump-end list: counts the jump in the hub's JumpCounter and fires at 5.
    void Execute(engine::World& world) override;
    // The effect proper: the visual and one hit per enemy collider inside the blast radius.
    void DoBlast();

    static void fields(engine::Fields<Blast>& f) {
        baseFields(f);
        f("BlastRangeMult", &Blast::BlastRangeMult)("BlastPrefab", &Blast::BlastPrefab);
    }
};

}  // namespace dashlight
