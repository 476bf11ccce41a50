/*
 * Keeps one map from name to shader for the whole process, under a mutex; its shared_ptrs keep
 * each shader alive after callers let go.
 */
#include "engine/gfx/Shader.h"

#include <map>
#include <mutex>

namespace engine {

std::shared_ptr<Shader> Shader::Find(const std::string& name) {
    if (name.empty()) return nullptr;
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<Shader>> shaders;
    std::lock_guard lock(mutex);
    auto& s = shaders[name];
    if (!s) s = std::make_shared<Shader>(name);
    return s;
}

}  // namespace engine
