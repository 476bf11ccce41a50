// ui/framework/UIPanelData.h: what a panel is opened with. Each panel's data class derives from UIPanelData
// and is named after the panel with Data added (PanelGameData).
#pragma once
#include <memory>

class IUIData {
public:
    virtual ~IUIData() = default;
};

class UIPanelData : public IUIData {};

using UIDataPtr = std::shared_ptr<IUIData>;
