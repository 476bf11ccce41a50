/*
 * Clones an item template by serialising it and building a new object from the result, leaving the
 * template itself unchanged.
 */
#include "ui/list/ListTemplates.h"

#include "engine/core/Object.h"
#include "engine/resources/ViewTemplate.h"

namespace ListTemplates {

engine::Object* Copy(const engine::Object* prefab, engine::Object* parent) {
    if (!prefab) return nullptr;
    engine::Object* copy = engine::ViewTemplate::Build(engine::ViewTemplate::Serialize(*prefab), parent);
    if (copy) copy->SetActive(true);
    return copy;
}

}  // namespace ListTemplates
