// ui/framework/UIPanelTable.h: the open panels, by object name, by class, and in the order they were made.
#pragma once
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Handle.h"
#include "ui/framework/UIPanel.h"

class UIPanelTable {
public:
    void Add(UIPanel* panel, std::type_index type);
    void Remove(UIPanel* panel);
    void Clear() { _panels.clear(); }

    // With a type and a non-empty name: the panel of that class with that object name; with one of them:
    // the first panel that matches it; with neither: none. Panels destroyed meanwhile are passed over.
    UIPanel* Find(const std::type_index* type, std::string_view name) const;
    // 0 is the newest; null when there are no more than `index` open panels.
    UIPanel* GetLastButIndex(std::size_t index) const;
    std::vector<UIPanel*> All() const;
    std::size_t Count() const {
        Prune();
        return _panels.size();
    }

private:
    struct Entry {
        engine::Handle<UIPanel> panel;
        std::type_index type;
        std::string name;
    };
    // Drops panels destroyed without a close (for example by a scene change).
    void Prune() const;

    mutable std::vector<Entry> _panels;  // creation order
};
