// engine/gfx/Shader.h: shaders by name. The renderer implements each name; headless, the name is all there
// is.
#pragma once
#include <memory>
#include <string>

namespace engine {

class Shader {
public:
    explicit Shader(std::string name) : _name(std::move(name)) {}
    const std::string& Name() const { return _name; }
    // The one shader of that name (made on first use); nullptr for an empty name.
    static std::shared_ptr<Shader> Find(const std::string& name);

private:
    std::string _name;
};

}  // namespace engine
