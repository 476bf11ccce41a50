// engine/resources/ResLoader.h: a loader that holds what it loaded for its owner. Unloading (or destroying
// the loader with its owner) lets go of the assets and destroys the objects it instantiated.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/gfx/Sprite.h"

namespace engine {

class ResLoader {
public:
    ResLoader() = default;
    ~ResLoader();
    ResLoader(const ResLoader&) = delete;
    ResLoader& operator=(const ResLoader&) = delete;
    static std::shared_ptr<ResLoader> Allocate() { return std::make_shared<ResLoader>(); }

    std::optional<std::string> LoadText(std::string_view name, std::string* error = nullptr);
    std::shared_ptr<Sprite> LoadSprite(std::string_view name, std::string* error = nullptr);
    std::shared_ptr<Texture> LoadTexture(std::string_view name, std::string* error = nullptr);
    // Instantiates the view template under `parent`; the object is the loader's until unloaded.
    Object* Instantiate(std::string_view templateName, Object* parent = nullptr,
                        std::string* error = nullptr);

    // Drops every asset and destroys every instantiated object still alive.
    void UnloadAll();
    std::size_t HeldAssets() const { return _sprites.size() + _textures.size(); }

private:
    std::vector<std::shared_ptr<Sprite>> _sprites;
    std::vector<std::shared_ptr<Texture>> _textures;
    std::vector<Handle<Object>> _instances;
};

}  // namespace engine
