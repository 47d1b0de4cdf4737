#pragma once
// Builds scene objects from JSON:
//   {"name": "Player", "tag": "Player", "layer": "Default", "active": true,
//    "position": [x, y(, z)], "rotation": degrees, "scale": [x, y(, z)],
//    "components": [{"type": "Player", "enabled": true, "<field>": value, ...}],
//    "children": [ ...objects... ]}
// Every key is checked: an unknown key, component type or field is an error naming the file and
// the JSON path.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/fields.h"

namespace engine {

class World;
class GameObject;
class Context;

class ObjectBuilder {
public:
    // Checks a list of object specs without building anything. Object references are checked
    // against the names in the same list (rootIsTemplate: "." names the first object and paths
    // start below it). scope, when given, is the whole list that references may name (a scene kept in
    // parts checks each part against all of them). templateExists, when given, makes a template
    // reference to a missing template an error.
    static bool check(Context& context, const json& objects, const std::string& file,
                      const std::string& jsonPath, bool rootIsTemplate, std::vector<std::string>& errors,
                      const json* scope = nullptr,
                      std::function<bool(const std::string&)> templateExists = {});
    // Builds the objects into the world inside a batch, so no component runs before all exist and
    // every reference is resolved. Returns the top-level objects (empty with errors on failure).
    static std::vector<GameObject*> build(World& world, const json& objects, const std::string& file,
                                          const std::string& jsonPath, bool rootIsTemplate, int sceneNumber,
                                          std::vector<std::string>& errors, GameObject* parent = nullptr,
                                          const Vec3* rootPosition = nullptr, const float* rootRotation = nullptr);
};

}  // namespace engine
