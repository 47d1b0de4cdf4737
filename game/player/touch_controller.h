#pragma once
// Keeps its object's sprite hidden for activateTime seconds of game time, then shows it for good.
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/handle.h"
#include "engine/render/sprite_renderer.h"

namespace dashlight {

class touchController : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    float activateTime = 2;

    void onStart() override;
    void onUpdate() override;
    static void fields(engine::Fields<touchController>& f) { f("activateTime", &touchController::activateTime); }

private:
    float timer = 0;
};

}  // namespace dashlight
