/*
 * Turns JSON object specs into game objects, or only checks them, with one walker serving both
 * jobs. The walker goes depth first: an object's own keys, then its components, then its children.
 * Callbacks collected in the load context's deferred list run after the walk, when a path can be
 * looked up in the specs (check) or among the built objects (build). Errors gather in the load
 * context and are copied to the caller at the end.
 */
#include "core/object_builder.h"

#include "engine/core/asset_library.h"
#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/core/load_rules.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"

namespace engine {

namespace {

// Also the source of suggestions for misspelt keys. The error text in walk spells the same names
// out by hand, so the two must change together. A base key is not accepted here: it has to be
// resolved before the walk.
const char* kObjectKeys[] = {"name", "tag", "layer", "active", "position", "rotation", "scale",
                             "components", "children"};

bool knownKey(const std::string& k) {
    for (const char* o : kObjectKeys)
        if (k == o) return true;
    return false;
}

// Walks one object spec: checks its keys and, when world is given, builds it.
struct Walker {
    // Null in a dry run: specs are read and checked, but no game object is created.
    World* world = nullptr;
    LoadContext& ctx;
    // Given to each object built; a check passes -1, which is not used.
    int sceneNumber = -1;
    // The names of the tree, for dry-run path checks.
    std::vector<std::pair<std::string, GameObject*>> built;

    // Reads one spec and its subtree. Returns the object made, or null when the spec is not an
    // object or there is no world. A bad key or value is reported and a default stands in for it,
    // so one walk can collect several errors and the object is still built.
    GameObject* walk(const json& spec, const std::string& path, GameObject* parent) {
        ctx.path = path;
        if (!spec.is_object()) {
            ctx.fail("expected an object");
            return nullptr;
        }
        for (auto& [k, v] : spec.items())
            if (!knownKey(k)) {
                ctx.path = path + "/" + k;
                ctx.fail(
                    "unknown key \"" + k + "\"" +
                    didYouMean(k, std::vector<std::string>(std::begin(kObjectKeys), std::end(kObjectKeys))) +
                    " (expected one of name, tag, layer, active, position, rotation, scale, components, "
                    "children)");
            }
        // A missing key and a value of the wrong type both give the default, but only the second
        // is an error.
        auto str = [&](const char* key, std::string def) {
            auto it = spec.find(key);
            if (it == spec.end()) return def;
            if (!it->is_string()) {
                ctx.path = path + "/" + key;
                ctx.fail("expected a string");
                return def;
            }
            return it->get<std::string>();
        };
        std::string name = str("name", "Object");
        std::string tag = str("tag", "Untagged");
        std::string layerName = str("layer", "Default");
        // A dry run (no world) only reads: a new layer name is named when the object is built.
        int layer = Layers::index(layerName);
        if (layer < 0 && ctx.rules().strictLayers) {
            // A typo would otherwise make a new layer that nothing collides with or looks for.
            std::vector<std::string> known;
            for (int i = 0; i < Layers::kCount; ++i)
                if (!Layers::name(i).empty()) known.push_back(Layers::name(i));
            ctx.path = path + "/layer";
            ctx.fail("no layer named \"" + layerName + "\" in the layer table" +
                     didYouMean(layerName, known));
            // Layer 0 stands in after the error, so the branch below that adds a layer is not
            // reached under strict rules.
            layer = 0;
        }
        // In a dry run the layer may stay negative, which does no harm because only setLayer uses
        // it and that needs a world.
        if (layer < 0 && world) layer = Layers::add(layerName);
        bool active = true;
        if (auto it = spec.find("active"); it != spec.end()) {
            if (!it->is_boolean()) {
                ctx.path = path + "/active";
                ctx.fail("expected a boolean");
            } else {
                active = it->get<bool>();
            }
        }
        Vec3 pos{}, scale{1, 1, 1};
        float rot = 0;
        if (auto it = spec.find("position"); it != spec.end()) {
            // Set before the read, so whatever fails on this value is reported at this key.
            ctx.path = path + "/position";
            if (!FieldCodec<Vec3>::read(*it, pos, ctx)) ctx.fail("expected [x, y] or [x, y, z]");
        }
        if (auto it = spec.find("scale"); it != spec.end()) {
            ctx.path = path + "/scale";
            Vec3 s{1, 1, 1};
            // One number scales all three axes: 2 gives (2, 2, 2).
            if (it->is_number()) {
                float f = it->get<float>();
                s = {f, f, f};
            } else if (FieldCodec<Vec3>::read(*it, s, ctx)) {
                // Two entries scale x and y only: [2, 3] gives (2, 3, 1), whatever the codec puts
                // in z for a missing third entry.
                if (it->size() == 2) s.z = 1;
            } else {
                ctx.fail("expected a number, [x, y] or [x, y, z]");
            }
            scale = s;
        }
        if (auto it = spec.find("rotation"); it != spec.end()) {
            ctx.path = path + "/rotation";
            if (!it->is_number())
                ctx.fail("expected a number (degrees)");
            else
                rot = it->get<float>();
        }

        GameObject* obj = nullptr;
        if (world) {
            obj = world->createObject(name, nullptr);
            obj->setTag(tag);
            obj->setLayer(layer);
            world->setSceneNumber(obj, sceneNumber);
            // Attached before the local position, rotation and scale are set, so the spec's values
            // are the ones that stay, whatever attaching does to the transform.
            if (parent) obj->transform().setParent(parent, false);
            obj->transform().setLocalPosition(pos);
            obj->transform().setLocalRotation(rot);
            obj->transform().setLocalScale(scale);
            // Switched off before components and children are added, so they join an object that
            // is already inactive.
            if (!active) obj->setActive(false);
        }
        built.emplace_back(name, obj);

        if (auto it = spec.find("components"); it != spec.end()) {
            if (!it->is_array()) {
                ctx.path = path + "/components";
                ctx.fail("expected an array of components");
            } else {
                for (size_t i = 0; i < it->size(); ++i) component((*it)[i], path + "/components/" + std::to_string(i), obj);
            }
        }
        if (auto it = spec.find("children"); it != spec.end()) {
            if (!it->is_array()) {
                ctx.path = path + "/children";
                ctx.fail("expected an array of objects");
            } else {
                // Each child gets this object as its parent; in a dry run that is null all the way
                // down.
                for (size_t i = 0; i < it->size(); ++i) walk((*it)[i], path + "/children/" + std::to_string(i), obj);
            }
        }
        return obj;
    }

    // Checks one component spec and adds the component when there is an object to hold it. The
    // component is made and its fields applied in a dry run too, because applying them is how bad
    // fields come to light; it is then destroyed on return.
    void component(const json& spec, const std::string& path, GameObject* obj) {
        ctx.path = path;
        if (!spec.is_object() || !spec.contains("type") || !spec["type"].is_string()) {
            ctx.fail("expected a component object with a \"type\" string");
            return;
        }
        std::string type = spec["type"].get<std::string>();
        const TypeRegistry::ComponentType* ct = TypeRegistry::instance().component(type);
        // Without the type there is no field table, so the rest of the spec can't be checked.
        if (!ct) {
            ctx.path = path + "/type";
            ctx.fail("unknown component type \"" + type + "\"" +
                     didYouMean(type, TypeRegistry::instance().componentNames()));
            return;
        }
        bool enabled = true;
        if (auto it = spec.find("enabled"); it != spec.end()) {
            if (!it->is_boolean()) {
                ctx.path = path + "/enabled";
                ctx.fail("expected a boolean");
            } else {
                enabled = it->get<bool>();
            }
        }
        // The type and enabled keys are handled here for every component; only the remaining keys
        // are matched against the type's own fields.
        json values = json::object();
        for (auto& [k, v] : spec.items())
            if (k != "type" && k != "enabled") values[k] = v;
        std::unique_ptr<Component> c = ct->make();
        // The enabled check above may have moved the path, so it is put back to the component.
        ctx.path = path;
        applyFields(c.get(), ct->fields, values, ctx, type);
        if (obj) {
            // Ownership passes to the object here, after the fields are set; the raw pointer is
            // kept only to switch the component off.
            Component* raw = obj->addComponent(std::move(c), ct->name.c_str());
            if (!enabled) raw->setEnabled(false);
        }
    }
};

// The object spec at an object path, or null.
// An object's name as the builder gives it: "Object" when there is none. A name of the wrong type is
// reported where the object is read; here it simply matches nothing.
std::string nameOf(const json& o) {
    auto it = o.find("name");
    if (it == o.end()) return "Object";
    return it->is_string() ? it->get<std::string>() : std::string();
}

// Finds the spec that a path names, for use when there are no built objects to search. Each part
// is matched by name within one list and the first match is taken; later namesakes are not tried
// if the rest of the path fails below it.
const json* specAt(const json& objects, const std::string& path, bool rootIsTemplate) {
    if (rootIsTemplate && (path == "." || path.empty()))
        return objects.is_array() && !objects.empty() ? &objects[0] : nullptr;
    const json* level = &objects;
    // A template's paths start below its root, so the first list searched is the root's children,
    // and a root without children matches nothing.
    if (rootIsTemplate) {
        if (!objects.is_array() || objects.empty() || !objects[0].is_object()) return nullptr;
        auto it = objects[0].find("children");
        if (it == objects[0].end()) return nullptr;
        level = &*it;
    }
    size_t start = 0;
    while (true) {
        size_t slash = path.find('/', start);
        // For "Arm/Hand" the first pass has start 0 and slash 3 and gives "Arm"; the next has
        // start 4 and no slash and gives "Hand".
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const json* found = nullptr;
        if (level->is_array())
            for (auto& o : *level)
                if (o.is_object() && nameOf(o) == part) {
                    found = &o;
                    break;
                }
        // Ends on a miss, or with the match for the last part; otherwise the search goes down a
        // level.
        if (!found || slash == std::string::npos) return found;
        auto it = found->find("children");
        if (it == found->end()) return nullptr;
        level = &*it;
        start = slash + 1;
    }
}

// A template file holds its one object at the top; a scene's objects are an array.
std::string pathOf(const std::string& listPath, size_t i, bool rootIsTemplate) {
    // With a list path of "/objects" entry 2 becomes "/objects/2", while a template with an empty
    // list path reports keys directly, as in "/position".
    return rootIsTemplate ? listPath : listPath + "/" + std::to_string(i);
}

// Shared by check and build, so asset names are looked up the same way in both. The callback holds
// a reference to the context, which must outlive the load context.
void setupAssets(LoadContext& ctx, Context& context) {
    ctx.context = &context;
    ctx.resolveAsset = [&context](const std::string& name) { return context.assets().find(name); };
}

}  // namespace

// Walks the specs without a world. The result depends only on this call's errors, which gather in
// a fresh load context, not on what errors already held.
bool ObjectBuilder::check(Context& context, const json& objects, const std::string& file,
                          const std::string& jsonPath, bool rootIsTemplate, std::vector<std::string>& errors,
                          const json* scope, std::function<bool(const std::string&)> templateExists) {
    LoadContext ctx;
    ctx.file = file;
    ctx.dryRun = true;
    ctx.templateExists = std::move(templateExists);
    setupAssets(ctx, context);
    // Only objects is walked, while references are looked up in the wider list, so a part may
    // point into another part without that part's errors being reported again.
    const json& names = scope ? *scope : objects;
    ctx.specAt = [&](const std::string& p) { return specAt(names, p, rootIsTemplate); };
    Walker w{nullptr, ctx, -1, {}};
    if (!objects.is_array()) {
        ctx.path = jsonPath;
        ctx.fail("expected an array of objects");
    } else {
        for (size_t i = 0; i < objects.size(); ++i) w.walk(objects[i], pathOf(jsonPath, i, rootIsTemplate), nullptr);
    }
    // Has to come before the errors are copied, since these callbacks can still add some.
    for (auto& d : ctx.deferred) d(ctx);
    errors.insert(errors.end(), ctx.errors.begin(), ctx.errors.end());
    return ctx.errors.empty();
}

// Specs with errors are still built as far as they can be. One that isn't an object gives no root,
// so the result can be shorter than the list.
std::vector<GameObject*> ObjectBuilder::build(World& world, const json& objects, const std::string& file,
                                              const std::string& jsonPath, bool rootIsTemplate, int sceneNumber,
                                              std::vector<std::string>& errors, GameObject* parent,
                                              const Vec3* rootPosition, const float* rootRotation) {
    LoadContext ctx;
    ctx.file = file;
    setupAssets(ctx, world.context());
    std::vector<GameObject*> roots;
    world.beginBatch();
    Walker w{&world, ctx, sceneNumber, {}};
    if (objects.is_array())
        for (size_t i = 0; i < objects.size(); ++i) {
            GameObject* o = w.walk(objects[i], pathOf(jsonPath, i, rootIsTemplate), parent);
            if (o) roots.push_back(o);
        }
    if (!roots.empty()) {
        // Applies to the first root only, and inside the batch, so components that wake at its end
        // already see the new place.
        if (rootPosition) roots[0]->transform().setPosition(*rootPosition);
        if (rootRotation) roots[0]->transform().setRotation(*rootRotation);
    }
    // Set after the walk because it searches the finished roots.
    ctx.resolveObject = [&](const std::string& path) -> GameObject* {
        if (rootIsTemplate) {
            if (roots.empty()) return nullptr;
            if (path == "." || path.empty()) return roots[0];
            return roots[0]->transform().find(path);
        }
        // For "Enemy/Gun" first is "Enemy", 5 characters long, and the search below that root gets
        // the text from index 6, "Gun". Roots may share a name: when the rest isn't found under
        // one, the next namesake is tried.
        std::string first = path.substr(0, path.find('/'));
        for (GameObject* r : roots)
            if (r->name() == first) {
                if (first.size() == path.size()) return r;
                if (GameObject* g = r->transform().find(path.substr(first.size() + 1))) return g;
            }
        return nullptr;
    };
    // References are filled in before the batch ends, so components find them set when they start
    // to run.
    for (auto& d : ctx.deferred) d(ctx);
    world.endBatch();
    errors.insert(errors.end(), ctx.errors.begin(), ctx.errors.end());
    return roots;
}

}  // namespace engine
