/*
 * Reads the territory radius out of a star template's JSON and queries the physics world for
 * colliders on the territory layer. The radius comes from data, so a spot can be tested before a
 * star is instantiated there. The JSON search matches the layer by name, while live colliders are
 * matched through a bit mask built from the same name.
 */
#include "game/upgrades/territory.h"

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/template_library.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"

namespace dashlight {

namespace {

// A circle collider that is built without a radius keeps the collider's default.
constexpr float kDefaultRadius = 0.5f;

std::optional<float> firstTerritoryRadius(const nlohmann::json& object) {
    if (!object.is_object()) return std::nullopt;
    auto layer = object.find("layer");
    const bool onTerritory =
        layer != object.end() && layer->is_string() && layer->get<std::string>() == Territory::LayerName;
    if (onTerritory)
        if (auto comps = object.find("components"); comps != object.end() && comps->is_array())
            for (const auto& c : *comps) {
                if (!c.is_object() || c.value("type", std::string()) != "CircleCollider") continue;
                auto r = c.find("radius");
                // The first circle collider ends the search even when its radius is missing or not
                // a number; 0.5 is then used.
                return r != c.end() && r->is_number() ? r->get<float>() : kDefaultRadius;
            }
    if (auto children = object.find("children"); children != object.end() && children->is_array())
        for (const auto& child : *children)
            if (auto r = firstTerritoryRadius(child)) return r;
    return std::nullopt;
}

}  // namespace

uint32_t Territory::Mask() {
    // Registered once, on the first call; a layer index of 8, for example, gives the mask 256.
    static const uint32_t mask = 1u << engine::Layers::add(LayerName);
    return mask;
}

bool Territory::IsTerritory(const engine::Collider& c) {
    return ((Mask() >> c.gameObject().layer()) & 1u) != 0;
}

std::optional<float> Territory::RadiusOf(engine::World& world, const engine::TemplateRef& tpl) {
    if (tpl.empty()) return std::nullopt;
    const engine::TemplateLibrary::Entry* entry = world.templates().find(tpl.name);
    if (!entry) return std::nullopt;
    std::optional<float> r = firstTerritoryRadius(entry->object);
    // A -1 found first makes the whole result empty; later colliders are not tried.
    if (r && *r == -1.0f) return std::nullopt;
    return r;
}

std::vector<engine::Collider*> Territory::Overlapping(engine::World& world, engine::Vec2 center,
                                                      float radius) {
    return world.physics().overlapCircle(center, radius, Mask());
}

}  // namespace dashlight
