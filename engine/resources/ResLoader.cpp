/*
 * Loads assets and view templates for one owner and keeps them until UnloadAll, which the
 * destructor also runs. Assets are kept as shared pointers, instantiated objects as handles, and
 * text is passed straight through.
 */
#include "engine/resources/ResLoader.h"

#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/resources/ViewTemplate.h"

namespace engine {

ResLoader::~ResLoader() {
    UnloadAll();
}

std::optional<std::string> ResLoader::LoadText(std::string_view name, std::string* error) {
    return Resources::LoadText(name, error);
}

std::shared_ptr<Sprite> ResLoader::LoadSprite(std::string_view name, std::string* error) {
    auto s = Resources::LoadSprite(name, error);
    // A sprite loaded twice is listed twice, and HeldAssets counts both.
    if (s) _sprites.push_back(s);
    return s;
}

std::shared_ptr<Texture> ResLoader::LoadTexture(std::string_view name, std::string* error) {
    auto t = Resources::LoadTexture(name, error);
    if (t) _textures.push_back(t);
    return t;
}

Object* ResLoader::Instantiate(std::string_view templateName, Object* parent, std::string* error) {
    Object* o = ViewTemplate::Instantiate(templateName, parent, this, error);
    if (o) _instances.emplace_back(o);
    return o;
}

void ResLoader::UnloadAll() {
    // The list leaves the member first, so a Destroy that leads back into this loader cannot
    // disturb the loop.
    auto instances = std::move(_instances);
    _instances.clear();
    for (auto& h : instances)
        if (Object* o = h.Get(); o && !o->IsDestroyed()) World::Current().Destroy(o);
    _sprites.clear();
    _textures.clear();
}

}  // namespace engine
