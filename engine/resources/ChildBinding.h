// engine/resources/ChildBinding.h: binds a component's children by their paths below its object and
// collects every path that is missing, so a broken template reports all its gaps at once.
//
//   void BindChildren(engine::ChildBinding& bind) {
//       bind("ImgIcon", ImgIcon);          // an engine::Image* member
//       bind("RTBoard", _rtBoard);         // an engine::Object* member
//       bind("", Btn);                      // a component on the object itself
//   }
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class ChildBinding {
public:
    explicit ChildBinding(Object& owner) : _owner(owner) {}

    void operator()(std::string_view path, Object*& out) {
        out = At(path);
        if (!out) _missing.emplace_back(path);
    }
    template <class T>
    void operator()(std::string_view path, T*& out) {
        Object* o = At(path);
        out = o ? o->GetComponent<T>() : nullptr;
        if (out) return;
        std::string name = path.empty() ? std::string("its own object") : std::string(path);
        _missing.push_back(o ? name + " (without its component)" : name);
    }

    bool Complete() const { return _missing.empty(); }
    const std::vector<std::string>& Missing() const { return _missing; }
    // "lacks A, B" naming every missing path; "" when none is.
    std::string Error() const {
        if (_missing.empty()) return {};
        std::string text = "lacks " + _missing.front();
        for (std::size_t i = 1; i < _missing.size(); ++i) text += ", " + _missing[i];
        return text;
    }

private:
    Object* At(std::string_view path) const { return path.empty() ? &_owner : _owner.Find(path); }

    Object& _owner;
    std::vector<std::string> _missing;
};

}  // namespace engine
