#pragma once
// Component and asset types by the names data files use. Registration is explicit (a function per
// module lists its types), so nothing depends on static initialisation order.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/fields.h"

namespace engine {

template <class T>
concept HasFields = requires(Fields<T>& f) { T::fields(f); };

class TypeRegistry {
public:
    struct ComponentType {
        std::string name;
        std::type_index type;
        std::function<std::unique_ptr<Component>()> make;
        std::vector<FieldInfo> fields;
    };
    struct AssetType {
        std::string name;
        std::function<std::unique_ptr<Asset>()> make;
        std::vector<FieldInfo> fields;
    };

    static TypeRegistry& instance();

    template <class T>
    void addComponent(const char* name) {
        ComponentType t{name, std::type_index(typeid(T)), [] { return std::make_unique<T>(); }, {}};
        if constexpr (HasFields<T>) {
            Fields<T> f;
            T::fields(f);
            t.fields = std::move(f.list);
        }
        names_[t.type] = t.name;
        components_.insert_or_assign(t.name, std::move(t));
    }
    template <class T>
    void addAsset(const char* name) {
        AssetType t{name, [] { return std::make_unique<T>(); }, {}};
        if constexpr (HasFields<T>) {
            Fields<T> f;
            T::fields(f);
            t.fields = std::move(f.list);
        }
        assets_.insert_or_assign(t.name, std::move(t));
    }

    const ComponentType* component(std::string_view name) const;
    const AssetType* asset(std::string_view name) const;
    std::vector<std::string> componentNames() const;
    std::vector<std::string> assetNames() const;
    // The registered name of a component type, or its C++ name when unregistered.
    const char* nameOf(std::type_index t) const;

private:
    std::map<std::string, ComponentType, std::less<>> components_;
    std::map<std::string, AssetType, std::less<>> assets_;
    std::unordered_map<std::type_index, std::string> names_;
};

}  // namespace engine
