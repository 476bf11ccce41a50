/*
 * Stores properties in one map from name to a variant, so a name holds one value of one kind at a
 * time. Each setter here raises the version counter. The typed getters look the name up and test
 * the stored kind; a miss gives the fallback or null and adds no entry.
 */
#include "engine/gfx/Material.h"

namespace engine {

Material::Material(std::shared_ptr<Shader> shader) : _shader(std::move(shader)) {}

void Material::SetShader(std::shared_ptr<Shader> shader) {
    _shader = std::move(shader);
    ++_version;
}

// Replaces an old value even when its kind differs, and counts a change even when the value is
// equal.
void Material::Set(const std::string& name, Value v) {
    _props[name] = std::move(v);
    ++_version;
}

float Material::GetFloat(const std::string& name, float fallback) const {
    auto it = _props.find(name);
    if (it == _props.end()) return fallback;
    if (auto* f = std::get_if<float>(&it->second)) return *f;
    // Large ints may round here: 16777217 reads as 16777216.
    if (auto* i = std::get_if<int>(&it->second)) return static_cast<float>(*i);
    return fallback;
}

int Material::GetInt(const std::string& name, int fallback) const {
    auto it = _props.find(name);
    if (it == _props.end()) return fallback;
    if (auto* i = std::get_if<int>(&it->second)) return *i;
    return fallback;
}

Vector4 Material::GetVector(const std::string& name, Vector4 fallback) const {
    auto it = _props.find(name);
    if (it == _props.end()) return fallback;
    if (auto* v = std::get_if<Vector4>(&it->second)) return *v;
    return fallback;
}

Color Material::GetColor(const std::string& name, Color fallback) const {
    auto it = _props.find(name);
    if (it == _props.end()) return fallback;
    if (auto* v = std::get_if<Color>(&it->second)) return *v;
    return fallback;
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& name) const {
    auto it = _props.find(name);
    if (it == _props.end()) return nullptr;
    if (auto* v = std::get_if<std::shared_ptr<Texture>>(&it->second)) return *v;
    return nullptr;
}

}  // namespace engine
