#pragma once
// On a star icon of the chart: keeps the record's naming flag and counts the naming achievements.
// The first edit of the name during a visit of the menu reports them once; later edits only change
// the name. The name that reaches the saved chart is written by the menu's own field listener.
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/handle.h"
#include "engine/ui/input_field.h"
#include "game/persistence/starchart_object_data.h"

namespace engine {
// The record as an icon template gives it: {"x", "y", "Renamed", "ObjectType", "Name", "AreaName"}.
template <>
struct FieldCodec<dashlight::StarchartObjectData, void> {
    static constexpr const char* expected = "a starchart record";
    static bool read(const json& j, dashlight::StarchartObjectData& out, LoadContext& ctx);
};
}  // namespace engine

namespace dashlight {

class StarDisplay : public engine::Component {
  public:
    engine::Ref<engine::InputField> NameDisplayText;
    StarchartObjectData data;

    void RenameStar();

    void onStart() override;

    static void fields(engine::Fields<StarDisplay>& f) {
        f("NameDisplayText", &StarDisplay::NameDisplayText)("data", &StarDisplay::data);
    }
};

}  // namespace dashlight
