/*
 * Keeps named values in a separate table per type: setters store into one, getters look a name up
 * there and hand back the caller's fallback when it is missing. The tables don't convert between
 * each other, so a name set as an int isn't found by getFloat.
 */
#include "engine/render/material.h"

namespace engine {

void Material::setFloat(std::string_view n, float v) { store(floats_, n, v); }
void Material::setInt(std::string_view n, int v) { store(ints_, n, v); }
void Material::setVector(std::string_view n, Vec4 v) { store(vectors_, n, v); }
void Material::setFloatArray(std::string_view n, std::vector<float> v) { store(floatArrays_, n, std::move(v)); }
void Material::setVectorArray(std::string_view n, std::vector<Vec4> v) { store(vectorArrays_, n, std::move(v)); }

float Material::getFloat(std::string_view n, float fallback) const {
    const float* v = lookup(floats_, n);
    return v ? *v : fallback;
}
int Material::getInt(std::string_view n, int fallback) const {
    const int* v = lookup(ints_, n);
    return v ? *v : fallback;
}
Vec4 Material::getVector(std::string_view n, Vec4 fallback) const {
    const Vec4* v = lookup(vectors_, n);
    return v ? *v : fallback;
}
// Colours have no table of their own: this reads what setVector stored.
Color Material::getColor(std::string_view n, Color fallback) const {
    const Vec4* v = lookup(vectors_, n);
    return v ? Color(v->x, v->y, v->z, v->w) : fallback;
}
// Returns a reference, so a missing name needs an object that outlives the call: the shared static
// empty vector.
const std::vector<float>& Material::getFloatArray(std::string_view n) const {
    static const std::vector<float> empty;
    const auto* v = lookup(floatArrays_, n);
    return v ? *v : empty;
}
const std::vector<Vec4>& Material::getVectorArray(std::string_view n) const {
    static const std::vector<Vec4> empty;
    const auto* v = lookup(vectorArrays_, n);
    return v ? *v : empty;
}
bool Material::hasFloat(std::string_view n) const { return lookup(floats_, n) != nullptr; }
bool Material::hasInt(std::string_view n) const { return lookup(ints_, n) != nullptr; }

}  // namespace engine
