#pragma once
// Named properties for a full-target pass: floats, integers, float arrays and vector arrays. A pass
// reads them per pixel, so lookups are a short linear walk over a handful of names, no allocation.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vec4() = default;
    constexpr Vec4(float x_, float y_, float z_ = 0, float w_ = 0) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Vec4&) const = default;
};

class Material {
public:
    Material() = default;
    explicit Material(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }

    void setFloat(std::string_view name, float v);
    void setInt(std::string_view name, int v);
    void setVector(std::string_view name, Vec4 v);
    void setColor(std::string_view name, Color c) { setVector(name, {c.r, c.g, c.b, c.a}); }
    void setFloatArray(std::string_view name, std::vector<float> v);
    void setVectorArray(std::string_view name, std::vector<Vec4> v);

    // Missing names read as the fallback (or an empty array).
    float getFloat(std::string_view name, float fallback = 0) const;
    int getInt(std::string_view name, int fallback = 0) const;
    Vec4 getVector(std::string_view name, Vec4 fallback = {}) const;
    Color getColor(std::string_view name, Color fallback = Color::white()) const;
    const std::vector<float>& getFloatArray(std::string_view name) const;
    const std::vector<Vec4>& getVectorArray(std::string_view name) const;

    bool hasFloat(std::string_view name) const;
    bool hasInt(std::string_view name) const;
    // Bumped by every set; a pass can skip work when nothing changed.
    uint64_t version() const { return version_; }

private:
    template <class T>
    struct Prop {
        std::string name;
        T value;
    };
    template <class T>
    static const T* lookup(const std::vector<Prop<T>>& list, std::string_view name) {
        for (const auto& p : list)
            if (p.name == name) return &p.value;
        return nullptr;
    }
    template <class T>
    void store(std::vector<Prop<T>>& list, std::string_view name, T v) {
        ++version_;
        for (auto& p : list)
            if (p.name == name) {
                p.value = std::move(v);
                return;
            }
        list.push_back({std::string(name), std::move(v)});
    }

    std::string name_;
    std::vector<Prop<float>> floats_;
    std::vector<Prop<int>> ints_;
    std::vector<Prop<Vec4>> vectors_;
    std::vector<Prop<std::vector<float>>> floatArrays_;
    std::vector<Prop<std::vector<Vec4>>> vectorArrays_;
    uint64_t version_ = 0;
};

}  // namespace engine
