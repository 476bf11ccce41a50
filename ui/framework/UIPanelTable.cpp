/*
 * Keeps the open panels in creation order behind handles; Find and GetLastButIndex drop dead
 * entries first, so positions count live panels.
 */
#include "ui/framework/UIPanelTable.h"

#include <algorithm>

void UIPanelTable::Add(UIPanel* panel, std::type_index type) {
    // The name is copied here; renaming the object later does not change what Find matches.
    _panels.push_back(Entry{engine::Handle<UIPanel>(panel), type, panel->GetObject()->Name()});
}

void UIPanelTable::Remove(UIPanel* panel) {
    std::erase_if(_panels, [panel](const Entry& e) { return e.panel.RawUnchecked() == panel; });
}

void UIPanelTable::Prune() const {
    std::erase_if(_panels, [](const Entry& e) { return !e.panel; });
}

UIPanel* UIPanelTable::Find(const std::type_index* type, std::string_view name) const {
    Prune();
    if (!type && name.empty()) return nullptr;
    for (const Entry& e : _panels) {
        if (type && e.type != *type) continue;
        if (!name.empty() && e.name != name) continue;
        if (UIPanel* p = e.panel.Get()) return p;
    }
    return nullptr;
}

UIPanel* UIPanelTable::GetLastButIndex(std::size_t index) const {
    Prune();
    if (_panels.size() <= index) return nullptr;
    // With three panels, index 0 gives entry 2 and index 2 gives entry 0; the size check above
    // keeps the subtraction from wrapping.
    return _panels[_panels.size() - 1 - index].panel.Get();
}

std::vector<UIPanel*> UIPanelTable::All() const {
    std::vector<UIPanel*> all;
    for (const Entry& e : _panels)
        if (UIPanel* p = e.panel.Get()) all.push_back(p);
    return all;
}
