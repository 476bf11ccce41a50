// engine/resources/ViewTemplate.h: object trees described in JSON and built by name.
//
//   { "name": "BtnOk", "active": true,
//     "rect": { "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5],
//               "anchoredPosition": [0, 0], "sizeDelta": [100, 100], "scale": [1, 1, 1], "rotation": 0 },
//     "components": [ { "type": "Image", "sprite": "btn_ok", "color": "#FFFFFFFF" }, { "type": "Button" } ],
//     "children": [ ... ] }
//
// Missing fields keep their defaults. Properties naming other objects ("content": "Viewport/Content")
// are paths from the template's root, resolved once the whole tree exists.
#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Object.h"
#include "engine/resources/ChildBinding.h"
#include "engine/resources/ViewProperties.h"

namespace engine {

class ResLoader;

class ViewContext {
public:
    ViewContext(Object* root, ResLoader* loader) : _root(root), _loader(loader) {}
    Object* Root() const { return _root; }
    ResLoader* Loader() const { return _loader; }
    // The object at a template path ("" or "." is the root); records an error when absent.
    Object* Resolve(const std::string& path);
    // The path of `object` from the root, for writing ("" when outside the tree).
    std::string PathOf(const Object* object) const;
    void Fail(std::string message) { _errors.push_back(std::move(message)); }
    const std::vector<std::string>& Errors() const { return _errors; }

private:
    Object* _root;
    ResLoader* _loader;
    std::vector<std::string> _errors;
};

class ComponentRegistry {
public:
    struct Entry {
        std::string name;
        std::type_index type = typeid(void);
        std::function<Component*(Object&)> create;
        std::function<void(Component&, const nlohmann::json&, ViewContext&)> apply;
        std::function<void(const Component&, nlohmann::json&, const ViewContext&)> write;
        // Binds the component's children once the tree exists; a missing one fails the build.
        std::function<void(Component&, ChildBinding&)> bind;
    };
    // Registers (or replaces) a component type under its name. A type with a member
    // `void BindChildren(engine::ChildBinding&)` has its children bound when a template builds it.
    template <class T>
    static void Register(std::string name,
                         std::function<void(T&, const nlohmann::json&, ViewContext&)> apply = {},
                         std::function<void(const T&, nlohmann::json&, const ViewContext&)> write = {}) {
        Entry e;
        e.name = std::move(name);
        e.type = typeid(T);
        e.create = [](Object& o) -> Component* { return o.AddComponent<T>(); };
        if (apply)
            e.apply = [apply](Component& c, const nlohmann::json& j, ViewContext& ctx) {
                apply(static_cast<T&>(c), j, ctx);
            };
        if (write)
            e.write = [write](const Component& c, nlohmann::json& j, const ViewContext& ctx) {
                write(static_cast<const T&>(c), j, ctx);
            };
        if constexpr (requires(T & t, ChildBinding & b) { t.BindChildren(b); })
            e.bind = [](Component& c, ChildBinding& b) { static_cast<T&>(c).BindChildren(b); };
        Add(std::move(e));
    }
    // Registers a component type whose properties one table reads and writes.
    template <class T>
    static void Register(std::string name, Properties<T> properties) {
        auto table = std::make_shared<const Properties<T>>(std::move(properties));
        Register<T>(
            std::move(name),
            [table](T& c, const nlohmann::json& j, ViewContext& ctx) {
                for (const auto& row : table->Rows())
                    if (auto it = j.find(row.key); it != j.end()) row.read(c, *it, ctx);
            },
            [table](const T& c, nlohmann::json& j, const ViewContext& ctx) {
                for (const auto& row : table->Rows()) row.write(c, j, ctx);
            });
    }
    // Registers a type derived from the registered type `base`: the base's properties, then its own.
    template <class T>
    static void RegisterOver(std::string name, std::string_view base, Properties<T> properties = {}) {
        const Entry* entry = Find(base);
        auto readBase = entry ? entry->apply : nullptr;
        auto writeBase = entry ? entry->write : nullptr;
        auto table = std::make_shared<const Properties<T>>(std::move(properties));
        Register<T>(
            std::move(name),
            [readBase, table](T& c, const nlohmann::json& j, ViewContext& ctx) {
                if (readBase) readBase(c, j, ctx);
                for (const auto& row : table->Rows())
                    if (auto it = j.find(row.key); it != j.end()) row.read(c, *it, ctx);
            },
            [writeBase, table](const T& c, nlohmann::json& j, const ViewContext& ctx) {
                if (writeBase) writeBase(c, j, ctx);
                for (const auto& row : table->Rows()) row.write(c, j, ctx);
            });
    }
    static const Entry* Find(std::string_view name);
    static const Entry* FindFor(const Component& component);

private:
    static void Add(Entry e);
};

// A description read once, its structure checked and its rectangles read: built again and again without
// walking the JSON. What a build of the description would report as faulty in structure is in Errors().
class PreparedView {
public:
    const std::vector<std::string>& Errors() const { return _errors; }
    struct Node;

private:
    friend class ViewTemplate;
    std::shared_ptr<const Node> _root;
    std::vector<std::string> _errors;
};

class ViewTemplate {
public:
    // Builds the template `name` (data/views/<name>.json) under `parent`. On error nothing is left behind.
    static Object* Instantiate(std::string_view name, Object* parent = nullptr, ResLoader* loader = nullptr,
                               std::string* error = nullptr);
    static Object* Build(const nlohmann::json& description, Object* parent = nullptr,
                         ResLoader* loader = nullptr, std::string* error = nullptr);
    static std::shared_ptr<const PreparedView> Prepare(const nlohmann::json& description);
    // The same tree as Build of the description the view was prepared from.
    static Object* Build(const PreparedView& view, Object* parent = nullptr, ResLoader* loader = nullptr,
                         std::string* error = nullptr);
    // The description of a tree (registered components only), in the form Build reads.
    static nlohmann::json Serialize(const Object& root);
};

}  // namespace engine
