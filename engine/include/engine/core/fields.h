#pragma once
// Tunable fields. A component (or asset) declares each field once, with its JSON name and member:
//
//     static void fields(engine::Fields<Player>& f) {
//         f("JumpDistanceBonus", &Player::JumpDistanceBonus);
//     }
//
// Scene and template files then set them. An unknown field, a wrong type or a dangling reference is
// a load error naming the file, the JSON path and what was expected. The field list, the codecs that
// read each type, the load context and the by-name reference types are one family, kept together.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/asset.h"
#include "engine/core/handle.h"
#include "engine/core/load_rules.h"
#include "engine/core/math.h"

namespace engine {

class GameObject;
class Component;
class Context;
using json = nlohmann::json;

// References to things that are not scene objects, resolved by name.
struct TemplateRef {
    std::string name;
    bool empty() const { return name.empty(); }
    bool operator==(const TemplateRef&) const = default;
};
struct SpriteRef {
    std::string path;
    bool empty() const { return path.empty(); }
    bool operator==(const SpriteRef&) const = default;
};

// Where a value is read from, and the references to resolve once the whole tree exists.
class LoadContext {
public:
    // The context the values are read for: its rules check names, its mixers and assets resolve
    // them. Null takes every name as it comes.
    Context* context = nullptr;
    const LoadRules& rules() const;
    std::string file;
    std::string path;  // JSON path of the value being read, e.g. /objects/3/components/0/fields/speed
    std::vector<std::string> errors;
    // Resolves an object path within the tree being built; set by the builder.
    std::function<GameObject*(const std::string&)> resolveObject;
    // Deferred work: runs after all objects of the tree exist.
    std::vector<std::function<void(LoadContext&)>> deferred;
    // Assets by name; set by whoever owns assets.
    std::function<Asset*(const std::string& name)> resolveAsset;
    // When true, nothing is resolved (validation only); references are checked by name.
    bool dryRun = false;
    // Dry runs: the JSON of the object at an object path in the tree being checked, or null.
    std::function<const json*(const std::string&)> specAt;
    // Whether a template of that name exists; when set, naming a missing one is an error.
    std::function<bool(const std::string&)> templateExists;

    void fail(const std::string& what) { errors.push_back(file + ": " + (path.empty() ? "/" : path) + ": " + what); }
};

template <class T, class = void>
struct FieldCodec;  // read(const json&, T&, LoadContext&) -> bool

// ---- scalars

template <>
struct FieldCodec<bool> {
    static constexpr const char* expected = "a boolean";
    static bool read(const json& j, bool& out, LoadContext&) {
        if (!j.is_boolean()) return false;
        out = j.get<bool>();
        return true;
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static constexpr const char* expected = "an integer";
    static bool read(const json& j, T& out, LoadContext&) {
        if (!j.is_number_integer()) return false;
        out = static_cast<T>(j.get<long long>());
        return true;
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static constexpr const char* expected = "a number";
    static bool read(const json& j, T& out, LoadContext&) {
        if (!j.is_number()) return false;
        out = static_cast<T>(j.get<double>());
        return true;
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static constexpr const char* expected = "an integer (enumeration value)";
    static bool read(const json& j, T& out, LoadContext&) {
        if (!j.is_number_integer()) return false;
        out = static_cast<T>(j.get<long long>());
        return true;
    }
};

template <>
struct FieldCodec<std::string> {
    static constexpr const char* expected = "a string";
    static bool read(const json& j, std::string& out, LoadContext&) {
        if (!j.is_string()) return false;
        out = j.get<std::string>();
        return true;
    }
};

template <>
struct FieldCodec<Vec2> {
    static constexpr const char* expected = "[x, y]";
    static bool read(const json& j, Vec2& out, LoadContext&) {
        if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
        out = {j[0].get<float>(), j[1].get<float>()};
        return true;
    }
};

template <>
struct FieldCodec<Vec3> {
    static constexpr const char* expected = "[x, y] or [x, y, z]";
    static bool read(const json& j, Vec3& out, LoadContext&) {
        if (!j.is_array() || j.size() < 2 || j.size() > 3) return false;
        for (auto& v : j)
            if (!v.is_number()) return false;
        out = {j[0].get<float>(), j[1].get<float>(), j.size() == 3 ? j[2].get<float>() : 0.0f};
        return true;
    }
};

// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
bool readColor(const json& j, Color& out);
template <>
struct FieldCodec<Color> {
    static constexpr const char* expected = "a colour: [r, g, b(, a)] or \"#rrggbb(aa)\"";
    static bool read(const json& j, Color& out, LoadContext&) { return readColor(j, out); }
};

template <>
struct FieldCodec<TemplateRef> {
    static constexpr const char* expected = "a template name";
    static bool read(const json& j, TemplateRef& out, LoadContext& ctx);
};

template <>
struct FieldCodec<SpriteRef> {
    static constexpr const char* expected = "a sprite path";
    static bool read(const json& j, SpriteRef& out, LoadContext& ctx) {
        if (j.is_null()) {
            out = {};
            return true;
        }
        if (!j.is_string()) return false;
        out.path = j.get<std::string>();
        if (std::string p = ctx.rules().problem(RefKind::Sprite, out.path); !p.empty()) ctx.fail(p);
        return true;
    }
};

// ---- containers

template <class T>
struct FieldCodec<std::vector<T>> {
    static constexpr const char* expected = "an array";
    static bool read(const json& j, std::vector<T>& out, LoadContext& ctx) {
        if (!j.is_array()) return false;
        out.clear();
        out.resize(j.size());
        std::string base = ctx.path;
        for (size_t i = 0; i < j.size(); ++i) {
            ctx.path = base + "/" + std::to_string(i);
            if (!FieldCodec<T>::read(j[i], out[i], ctx)) {
                ctx.fail(std::string("expected ") + FieldCodec<T>::expected);
            }
        }
        ctx.path = base;
        return true;
    }
};

template <class T, size_t N>
struct FieldCodec<std::array<T, N>> {
    static constexpr const char* expected = "a fixed-size array";
    static bool read(const json& j, std::array<T, N>& out, LoadContext& ctx) {
        if (!j.is_array() || j.size() != N) return false;
        std::string base = ctx.path;
        for (size_t i = 0; i < N; ++i) {
            ctx.path = base + "/" + std::to_string(i);
            if (!FieldCodec<T>::read(j[i], out[i], ctx)) ctx.fail(std::string("expected ") + FieldCodec<T>::expected);
        }
        ctx.path = base;
        return true;
    }
};

// ---- references to scene objects and their components: an object path within the same scene or
// template ("Canvas/Bar"; "." is a template's root). null leaves the reference empty.

GameObject* resolveObjectPath(const json& j, LoadContext& ctx, bool& ok);
Component* findComponentByType(GameObject* obj, const std::type_info& type);
// The name data files use for a type (the registered name), for messages.
std::string dataTypeName(const std::type_info& type);
// Whether an object spec lists a component of exactly that type.
bool specHasComponent(const json& spec, const std::type_info& type);

template <class T>
struct FieldCodec<Ref<T>> {
    static constexpr const char* expected = "an object path or null";
    static bool read(const json& j, Ref<T>& out, LoadContext& ctx) {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        if (!j.is_string()) return false;
        std::string where = ctx.path;
        std::string path = j.get<std::string>();
        if (ctx.dryRun) {
            ctx.deferred.push_back([path, where](LoadContext& c) {
                if (!c.specAt) return;
                const json* spec = c.specAt(path);
                std::string problem;
                if (!spec)
                    problem = "no object at \"" + path + "\"";
                else if constexpr (!std::is_same_v<T, GameObject>)
                    if (!specHasComponent(*spec, typeid(T)))
                        problem = "object \"" + path + "\" has no " + dataTypeName(typeid(T));
                if (problem.empty()) return;
                std::string saved = c.path;
                c.path = where;
                c.fail(problem);
                c.path = saved;
            });
            return true;
        }
        Ref<T>* target = &out;
        ctx.deferred.push_back([target, path, where](LoadContext& c) {
            std::string saved = c.path;
            c.path = where;
            GameObject* obj = c.resolveObject ? c.resolveObject(path) : nullptr;
            if (!obj) {
                c.fail("no object at \"" + path + "\"");
            } else if constexpr (std::is_same_v<T, GameObject>) {
                *target = Ref<GameObject>(obj);
            } else {
                T* comp = static_cast<T*>(findComponentByType(obj, typeid(T)));
                if (!comp) c.fail("object \"" + path + "\" has no " + dataTypeName(typeid(T)));
                *target = Ref<T>(comp);
            }
            c.path = saved;
        });
        return true;
    }
};

// ---- assets: shared data objects referenced by name.
template <class T>
struct AssetRef {
    T* ptr = nullptr;
    T* get() const { return ptr; }
    T* operator->() const { return ptr; }
    explicit operator bool() const { return ptr != nullptr; }
};
template <class T>
struct FieldCodec<AssetRef<T>> {
    static constexpr const char* expected = "an asset name or null";
    static bool read(const json& j, AssetRef<T>& out, LoadContext& ctx) {
        if (j.is_null()) {
            out.ptr = nullptr;
            return true;
        }
        if (!j.is_string()) return false;
        if (!ctx.resolveAsset) {
            if (!ctx.dryRun) ctx.fail("assets are not available here");
            return true;
        }
        Asset* a = ctx.resolveAsset(j.get<std::string>());
        T* p = dynamic_cast<T*>(a);
        if (!p) {
            ctx.fail(a ? "asset \"" + j.get<std::string>() + "\" is of another type"
                       : "no asset named \"" + j.get<std::string>() + "\"");
            return true;
        }
        out.ptr = p;
        return true;
    }
};

// ---- plain records (a row of a table): a struct with `static constexpr bool isRecord = true` and a
// fields() list reads from a JSON object.
template <class C>
class Fields;
struct FieldInfo;
void applyFields(void* self, const std::vector<FieldInfo>& fields, const json& values, LoadContext& ctx,
                 const std::string& typeName);

template <class T>
struct FieldCodec<T, std::enable_if_t<T::isRecord>> {
    static constexpr const char* expected = "an object";
    static bool read(const json& j, T& out, LoadContext& ctx);
};

// ---- the field list of one class

struct FieldInfo {
    std::string name;
    const char* expected;
    std::function<bool(void* self, const json&, LoadContext&)> read;
    // Integers (or each integer of a list): the values accepted, both ends included.
    std::optional<std::pair<long long, long long>> range;
    // What the value (a string or an integer, or each of a list) names.
    RefKind refers = RefKind::None;
};

template <class C>
class Fields {
public:
    // The member may belong to a base class of C.
    template <class M, class B>
        requires std::is_base_of_v<B, C>
    Fields& operator()(const char* name, M B::*member) {
        list.push_back({name, FieldCodec<M>::expected,
                        [member](void* self, const json& j, LoadContext& ctx) {
                            C* c = static_cast<C*>(self);
                            return FieldCodec<M>::read(j, static_cast<B*>(c)->*member, ctx);
                        },
                        std::nullopt, RefKind::None});
        return *this;
    }
    // A field that runs a setter instead of writing a member.
    template <class V>
    Fields& setter(const char* name, void (C::*fn)(V)) {
        using Plain = std::remove_cvref_t<V>;
        list.push_back({name, FieldCodec<Plain>::expected,
                        [fn](void* self, const json& j, LoadContext& ctx) {
                            Plain v{};
                            if (!FieldCodec<Plain>::read(j, v, ctx)) return false;
                            (static_cast<C*>(self)->*fn)(v);
                            return true;
                        },
                        std::nullopt, RefKind::None});
        return *this;
    }
    // The last field declared accepts integers from lo to hi only.
    Fields& range(long long lo, long long hi) {
        list.back().range = std::make_pair(lo, hi);
        return *this;
    }
    // The last field declared names a sprite, a sound, a scene number or a sorting layer.
    Fields& refers(RefKind kind) {
        list.back().refers = kind;
        return *this;
    }
    std::vector<FieldInfo> list;
};

// Applies a JSON object of field values to self using the field list. Reports unknown fields and
// wrong types to ctx.
void applyFields(void* self, const std::vector<FieldInfo>& fields, const json& values, LoadContext& ctx,
                 const std::string& typeName);

template <class T>
bool FieldCodec<T, std::enable_if_t<T::isRecord>>::read(const json& j, T& out, LoadContext& ctx) {
    if (!j.is_object()) return false;
    Fields<T> f;
    T::fields(f);
    applyFields(&out, f.list, j, ctx, dataTypeName(typeid(T)));
    return true;
}

}  // namespace engine
