// engine/gfx/Material.h: a shader with named properties (floats, ints, vectors, colours, textures).
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "engine/core/Types.h"
#include "engine/gfx/Shader.h"
#include "engine/gfx/Texture.h"
#include "engine/gfx/Vector4.h"

namespace engine {

// Copies get their own property map and version but share the shader and textures through
// shared_ptr, so editing a texture's pixels shows in both materials.
class Material {
public:
    using Value = std::variant<float, int, Vector4, Color, std::shared_ptr<Texture>>;

    explicit Material(std::shared_ptr<Shader> shader);
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    const std::shared_ptr<Shader>& GetShader() const { return _shader; }
    void SetShader(std::shared_ptr<Shader> shader);
    int RenderQueue() const { return _renderQueue; }
    void SetRenderQueue(int queue) {
        _renderQueue = queue;
        ++_version;
    }

    void SetFloat(const std::string& name, float v) { Set(name, v); }
    void SetInt(const std::string& name, int v) { Set(name, v); }
    void SetVector(const std::string& name, Vector4 v) { Set(name, v); }
    void SetColor(const std::string& name, Color v) { Set(name, v); }
    void SetTexture(const std::string& name, std::shared_ptr<Texture> v) { Set(name, std::move(v)); }
    // Reads give the fallback when the property is missing or of another kind
    // (an int property reads as a float too, as shaders see it).
    float GetFloat(const std::string& name, float fallback = 0) const;
    // Reads int properties alone: a stored float of 2.0 gives the fallback, not 2.
    int GetInt(const std::string& name, int fallback = 0) const;
    Vector4 GetVector(const std::string& name, Vector4 fallback = {}) const;
    Color GetColor(const std::string& name, Color fallback = {}) const;
    // Null means missing, of another kind, or a null texture that was set; HasProperty tells the
    // first case from the others.
    std::shared_ptr<Texture> GetTexture(const std::string& name) const;
    bool HasProperty(const std::string& name) const { return _props.count(name) != 0; }
    const std::map<std::string, Value>& Properties() const { return _props; }
    // Rises with each setter call, but not when a texture's own pixels change; Texture::Version
    // counts those.
    std::uint64_t Version() const { return _version; }

private:
    // The typed setters all go through here, so each one raises the version; their argument type
    // picks the variant's kind.
    void Set(const std::string& name, Value v);

    std::shared_ptr<Shader> _shader;
    int _renderQueue = 3000;
    std::map<std::string, Value> _props;
    std::uint64_t _version = 1;
};

}  // namespace engine
