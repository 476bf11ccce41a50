// ui/framework/Tarvik.h: the facade through which every screen and popup is opened, found and closed, and
// through which the full-screen input blocker is switched.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/core/DateTime.h"
#include "engine/core/Object.h"
#include "ui/framework/UILevel.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPanel.h"
#include "ui/framework/UIRoot.h"

class Tarvik {
public:
    // Opens the panel of class T on `canvasLevel`, or reopens the open one. The template is data/views/ +
    // the class name unless `prefabName` is given. Null when the template cannot be made.
    template <class T>
    static T* OpenPanel(UILevel canvasLevel, UIDataPtr uiData = nullptr,
                        std::string_view assetBundleName = {}, std::string_view prefabName = {}) {
        PanelSearchKeys keys = KeysOf<T>();
        keys.Level = canvasLevel;
        keys.UIData = std::move(uiData);
        keys.AssetBundleName = assetBundleName;
        keys.GameObjName = prefabName;
        return static_cast<T*>(UIManager::Instance().OpenUI(keys));
    }
    template <class T>
    static T* OpenPanel(UIDataPtr uiData = nullptr, std::string_view assetBundleName = {},
                        std::string_view prefabName = {}) {
        return OpenPanel<T>(UILevel::Panel, std::move(uiData), assetBundleName, prefabName);
    }

    // Closing or getting a panel that is not open does nothing or gives null.
    template <class T>
    static void ClosePanel() {
        UIManager::Instance().CloseUI(KeysOf<T>());
    }
    static void ClosePanel(std::string_view panelName);
    template <class T>
    static T* GetPanel() {
        return static_cast<T*>(UIManager::Instance().GetUI(KeysOf<T>()));
    }
    static UIPanel* GetPanel(std::string_view panelName);

    // Places a UI object that is no panel directly under the UI root, with a canvas of order level × 1000
    // unless it has one.
    template <class T>
    static T* AddOnRoot(T* obj, int level) {
        PlaceOnRoot(obj->GetObject(), level);
        return obj;
    }
    static void PlaceOnRoot(engine::Object* object, int level);

    // The input blocker: a transparent image over everything. SetPointEnable(false) swallows every touch,
    // SetPointEnable(true) lets them through again; it is a switch, not a counter.
    static void InitPointHolder();
    static void SetPointEnable(bool enable);
    static bool GetPointEnable();
    // Swallows touches for `openDuration` seconds of unscaled time, then lets them through and runs
    // `callback`.
    static void ClosePointEnable(double openDuration, std::function<void()> callback = nullptr);

    // The panel at count - 1 - index in creation order (0: the newest), or null.
    static UIPanel* GetLastButIndexPanel(std::size_t index);
    static void ForceResetAllSortingLayer();
    static void CloseAllPanel();
    static UIRoot* Root() { return UIRoot::Instance(); }

private:
    template <class T>
    static PanelSearchKeys KeysOf() {
        static const std::type_index type = typeid(T);
        static const std::string name = engine::SimpleTypeName(typeid(T));
        PanelSearchKeys keys;
        keys.PanelType = &type;
        keys.PanelTypeName = name;
        keys.Create = [](engine::Object& o) -> UIPanel* { return o.AddComponent<T>(); };
        UIPanel::Register<T>(name);
        return keys;
    }
};
