/*
 * Turns JSON values into fields of C++ objects, and looks up the registered types by name.
 * applyFields matches each key to a field description, lets its read function store the value,
 * then checks ranges and references. Failures are reported through the LoadContext, whose path
 * tells where the value stands, so code that moves the path puts it back. Checks that must wait
 * for later data are queued in ctx.deferred, and the caller has to run them.
 */
#include "engine/core/fields.h"

#include <cstdio>

#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"

namespace engine {

const LoadRules& LoadContext::rules() const {
    // No context: nothing to check names against, so every name is taken as it comes.
    static const LoadRules none;
    return context ? context->loadRules() : none;
}

// Takes a list of three or four numbers, or "#" with six or eight hex digits. The list's numbers
// are used as they are, without clamping. On failure out keeps its old value.
bool readColor(const json& j, Color& out) {
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        for (auto& v : j)
            if (!v.is_number()) return false;
        out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
        return true;
    }
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (s.size() != 7 && s.size() != 9) return false;
        if (s[0] != '#') return false;
        // Alpha starts at 255, so a colour without it is opaque. "#FF8000" has 7 characters, so
        // the loop below runs 3 times and gives 255, 128, 0, with alpha left at 255.
        unsigned v[4] = {0, 0, 0, 255};
        for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
            unsigned x = 0;
            for (size_t k = 0; k < 2; ++k) {
                char c = s[1 + i * 2 + k];
                // Makes room for the next hex digit: "80" gives 8 first, then 8 * 16 + 0 = 128.
                x <<= 4;
                if (c >= '0' && c <= '9') x |= static_cast<unsigned>(c - '0');
                else if (c >= 'a' && c <= 'f') x |= static_cast<unsigned>(c - 'a' + 10);
                else if (c >= 'A' && c <= 'F') x |= static_cast<unsigned>(c - 'A' + 10);
                else return false;
            }
            v[i] = x;
        }
        out = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
        return true;
    }
    return false;
}

bool FieldCodec<TemplateRef>::read(const json& j, TemplateRef& out, LoadContext& ctx) {
    // Null clears the reference. An empty string is accepted too, and neither is looked up.
    if (j.is_null()) {
        out = {};
        return true;
    }
    if (!j.is_string()) return false;
    out.name = j.get<std::string>();
    if (auto& named = ctx.rules().templateNamed; named && !out.name.empty()) named(out.name);
    if (ctx.templateExists && !out.name.empty()) {
        // Checked once everything is read: a template may name one that comes later in the folder.
        ctx.deferred.push_back([name = out.name, where = ctx.path](LoadContext& c) {
            if (c.templateExists(name)) return;
            // ctx.path has moved on since the name was read, so the saved place is put in for the
            // message and taken out again.
            std::string saved = c.path;
            c.path = where;
            c.fail("no template named \"" + name + "\"" + didYouMean(name, c.rules().templateNames));
            c.path = saved;
        });
    }
    return true;
}

std::string dataTypeName(const std::type_info& type) {
    return TypeRegistry::instance().nameOf(std::type_index(type));
}

// Answers from the JSON alone, without building an object. Malformed entries and unknown type
// names are skipped here, not reported.
bool specHasComponent(const json& spec, const std::type_info& type) {
    auto it = spec.find("components");
    if (it == spec.end() || !it->is_array()) return false;
    for (const json& c : *it) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) continue;
        const auto* t = TypeRegistry::instance().component(c["type"].get<std::string>());
        if (t && t->type == std::type_index(type)) return true;
    }
    return false;
}

Component* findComponentByType(GameObject* obj, const std::type_info& type) {
    for (auto& c : obj->components()) {
        // typeid needs a reference to the object to give its dynamic type. The match is exact: a
        // component derived from the wanted type is not found.
        const Component& comp = *c;
        if (typeid(comp) == type) return c.get();
    }
    return nullptr;
}

namespace {

// The range and the names of one read value (each element of a list on its own path).
void checkValue(const FieldInfo& f, const json& value, LoadContext& ctx) {
    if (value.is_array()) {
        std::string base = ctx.path;
        for (size_t i = 0; i < value.size(); ++i) {
            // Element 2 of a list at "/fields/sizes" is reported at "/fields/sizes/2". Nested
            // lists go one step deeper in the same way.
            ctx.path = base + "/" + std::to_string(i);
            checkValue(f, value[i], ctx);
        }
        ctx.path = base;
        return;
    }
    const LoadRules& rules = ctx.rules();
    if (value.is_number_integer()) {
        // Both ends of the range are allowed: with 1 to 5, the value 5 passes and 6 fails.
        long long v = value.get<long long>();
        if (f.range && (v < f.range->first || v > f.range->second))
            ctx.fail("out of range: " + std::to_string(v) + ", expected an integer from " +
                     std::to_string(f.range->first) + " to " + std::to_string(f.range->second));
        if (std::string p = rules.problem(f.refers, v); !p.empty()) ctx.fail(p);
    } else if (value.is_string()) {
        if (std::string p = rules.problem(f.refers, value.get<std::string>()); !p.empty()) ctx.fail(p);
    }
}

}  // namespace

// The descriptions must belong to the real type behind self, since the untyped pointer goes
// straight to their read functions. Fields not named in values keep what the object already holds,
// and one bad field does not stop the others.
void applyFields(void* self, const std::vector<FieldInfo>& fields, const json& values, LoadContext& ctx,
                 const std::string& typeName) {
    std::string base = ctx.path;
    if (!values.is_object()) {
        ctx.fail("expected an object of field values");
        return;
    }
    for (auto& [key, value] : values.items()) {
        ctx.path = base + "/" + key;
        const FieldInfo* f = nullptr;
        for (auto& fi : fields)
            if (fi.name == key) {
                f = &fi;
                break;
            }
        if (!f) {
            std::vector<std::string> names;
            for (auto& fi : fields) names.push_back(fi.name);
            ctx.fail("unknown field \"" + key + "\" of " + typeName + didYouMean(key, names));
            continue;
        }
        // Reading stores the value before the range and the names are checked, so a value that
        // fails those checks is already in the object.
        if (!f->read(self, value, ctx)) {
            ctx.fail(std::string("expected ") + f->expected);
            continue;
        }
        if (f->range || f->refers != RefKind::None) checkValue(*f, value, ctx);
    }
    ctx.path = base;
}

// ---- TypeRegistry

TypeRegistry& TypeRegistry::instance() {
    // Built on the first call, so code that runs during static initialisation can use it whatever
    // the order of the source files.
    static TypeRegistry r;
    return r;
}

const TypeRegistry::ComponentType* TypeRegistry::component(std::string_view name) const {
    auto it = components_.find(name);
    return it == components_.end() ? nullptr : &it->second;
}

const TypeRegistry::AssetType* TypeRegistry::asset(std::string_view name) const {
    auto it = assets_.find(name);
    return it == assets_.end() ? nullptr : &it->second;
}

std::vector<std::string> TypeRegistry::componentNames() const {
    std::vector<std::string> out;
    for (auto& [name, t] : components_) out.push_back(name);
    return out;
}

std::vector<std::string> TypeRegistry::assetNames() const {
    std::vector<std::string> out;
    for (auto& [name, t] : assets_) out.push_back(name);
    return out;
}

const char* TypeRegistry::nameOf(std::type_index t) const {
    // A type that was never registered falls back to the compiler's own name for it, so the result
    // is never null.
    auto it = names_.find(t);
    return it == names_.end() ? t.name() : it->second.c_str();
}

}  // namespace engine
