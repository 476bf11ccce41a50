// ui/framework/UIManager.h: creates, reuses and closes panels, and holds the full-screen input blocker.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>

#include "core/BrynSingleton.h"
#include "engine/core/Handle.h"
#include "ui/framework/UILevel.h"
#include "ui/framework/UIPanelData.h"
#include "ui/framework/UIPanelTable.h"

namespace engine {
class Image;
}
class UIPanel;

// A lookup or open request.
struct PanelSearchKeys {
    const std::type_index* PanelType = nullptr;
    std::string PanelTypeName;
    std::string AssetBundleName;
    std::string GameObjName;
    UILevel Level = UILevel::Panel;
    UIDataPtr UIData;
    // Adds the panel class to an object whose template did not list it.
    std::function<UIPanel*(engine::Object&)> Create;
};

class UIManager : public BrynSingleton<UIManager> {
public:
    // The found panel, or a new one; then Open with the keys' data and Show. Null (and an error logged)
    // when the template cannot be made.
    UIPanel* OpenUI(const PanelSearchKeys& keys);
    UIPanel* CreateUI(const PanelSearchKeys& keys);
    UIPanel* GetUI(const PanelSearchKeys& keys) const;
    void CloseUI(const PanelSearchKeys& keys);
    UIPanel* ShowUI(const PanelSearchKeys& keys);
    // Drops a found panel from the table without closing it.
    void RemoveUI(const PanelSearchKeys& keys);
    void CloseAllUI();

    UIPanelTable& Table() { return _table; }

    engine::Handle<engine::Image> PointHolder;

private:
    UIPanelTable _table;
};
