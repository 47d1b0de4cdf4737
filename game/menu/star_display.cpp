/*
 * Reads a starchart record from JSON and keeps such a record's name in step with an input field.
 * The component subscribes to the field in onStart; each value change then runs RenameStar, which
 * copies the text into the record and, if Renamed was still false, sets it and counts
 * achievements.
 */
#include "game/menu/star_display.h"
#include "engine/core/context.h"

#include "game/services/game_services.h"

namespace engine {

bool FieldCodec<dashlight::StarchartObjectData, void>::read(const json& j,
                                                            dashlight::StarchartObjectData& out,
                                                            LoadContext& ctx) {
    if (!j.is_object()) return false;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const json& v = it.value();
        bool ok = true;
        if (k == "x" || k == "y") {
            ok = v.is_number();
            if (ok) (k == "x" ? out.x : out.y) = v.get<float>();
        } else if (k == "Renamed") {
            ok = v.is_boolean();
            if (ok) out.Renamed = v.get<bool>();
        } else if (k == "ObjectType") {
            ok = v.is_number_integer();
            if (ok) out.ObjectType = static_cast<dashlight::StarchartObject>(v.get<int32_t>());
        } else if (k == "Name" || k == "AreaName") {
            // A JSON null clears the name, which differs from an empty string.
            ok = v.is_null() || v.is_string();
            auto& field = k == "Name" ? out.Name : out.AreaName;
            if (ok) field = v.is_null() ? std::nullopt : std::optional<std::string>(v.get<std::string>());
        } else {
            ctx.fail("unknown field \"" + k + "\" of a starchart record");
            continue;
        }
        if (!ok) ctx.fail("wrong type for \"" + k + "\" of a starchart record");
    }
    // Only a non-object returns false; an unknown or wrongly typed field is reported through ctx
    // and leaves the record's value as it was.
    return true;
}

}  // namespace engine

namespace dashlight {

void StarDisplay::onStart() {
    if (!NameDisplayText) return;
    // The listener holds a Ref and tests it on each call, since the field may keep the listener
    // after this component is gone.
    engine::Ref<StarDisplay> self(this);
    NameDisplayText->onValueChanged.addListener([self](const std::string&) {
        if (self) self->RenameStar();
    });
}

void StarDisplay::RenameStar() {
    if (NameDisplayText) data.Name = NameDisplayText->text();
    if (data.Renamed) return;
    data.Renamed = true;
    if (Social::CanReport(context())) {
        for (const char* a :
             {"achievement_37", "achievement_38", "achievement_39", "achievement_40", "achievement_41"})
            Social::IncrementAchievement(context(), a, 1);
    }
}

}  // namespace dashlight
