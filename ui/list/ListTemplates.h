// ui/list/ListTemplates.h: copies of item templates that a screen keeps (inactive) in its own tree.
#pragma once

namespace engine {
class Object;
}

namespace ListTemplates {
// A copy of `prefab` under `parent`, active; nullptr when there is no template.
engine::Object* Copy(const engine::Object* prefab, engine::Object* parent);
}  // namespace ListTemplates
