/*
 * Turns a panel request into a live panel: a lookup in the table, then, on a miss, a template
 * instance that is parented to its layer, named, recorded and initialised. Opening runs Open and
 * then Show on a new or a reused panel alike. Closing takes the panel out of the table before its
 * close starts, so a panel still playing its hide animation is no longer found, and a new request
 * for it makes a second instance.
 */
#include "ui/framework/UIManager.h"

#include "core/BrynLog.h"
#include "engine/core/World.h"
#include "engine/resources/ResLoader.h"
#include "ui/framework/UIPanel.h"
#include "ui/framework/UIRoot.h"

UIPanel* UIManager::GetUI(const PanelSearchKeys& keys) const {
    return _table.Find(keys.PanelType, keys.GameObjName);
}

UIPanel* UIManager::OpenUI(const PanelSearchKeys& keys) {
    // A reused panel keeps its place in the table, its layer and its sorting order; keys.Level
    // counts only when the panel is made.
    UIPanel* panel = GetUI(keys);
    if (!panel) panel = CreateUI(keys);
    if (!panel) return nullptr;
    panel->Open(keys.UIData);
    // The panel's own open may have closed it again; it stays an object until the end of the frame.
    if (!panel->IsClosing()) panel->Show();
    return panel;
}

UIPanel* UIManager::CreateUI(const PanelSearchKeys& keys) {
    std::string templateName = keys.GameObjName.empty() ? keys.PanelTypeName : keys.GameObjName;
    if (!keys.AssetBundleName.empty()) templateName = keys.AssetBundleName + "/" + templateName;
    auto loader = engine::ResLoader::Allocate();
    std::string error;
    engine::Object* object = loader->Instantiate(templateName, nullptr, &error);
    if (!object) {
        BrynLog::StaticLogError("UIManager", "cannot open {0}: {1}", templateName, error);
        return nullptr;
    }
    UIPanel* panel = object->GetComponent<UIPanel>();
    if (!panel && keys.Create) panel = keys.Create(*object);
    if (!panel) {
        BrynLog::StaticLogError("UIManager", "cannot open {0}: the template has no panel", templateName);
        loader->UnloadAll();
        return nullptr;
    }
    panel->SetLoader(loader);
    BrynLog::StaticLog("UIManager", "load:{0}", templateName);

    UIRoot::Instance()->SetLevelOfPanel(keys.Level, panel);
    engine::RectTransform& rt = object->Transform();
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.SetOffsetMin({0, 0});
    rt.SetOffsetMax({0, 0});
    rt.anchoredPosition = {0, 0};
    rt.localScale = {1, 1, 1};
    // The table copies the name when the panel is added and CloseSelf closes by name, so this must
    // come before Add.
    object->SetName(keys.GameObjName.empty() ? keys.PanelTypeName : keys.GameObjName);

    PanelInfo info;
    info.UIData = keys.UIData;
    info.Level = keys.Level;
    info.AssetBundleName = keys.AssetBundleName;
    info.GameObjName = keys.GameObjName;
    info.PanelType = keys.PanelTypeName;
    panel->SetInfo(std::move(info));
    _table.Add(panel, keys.PanelType ? *keys.PanelType : std::type_index(typeid(*panel)));
    // Init comes last so that OnInit already finds the loader, the info and the table entry in
    // place.
    panel->Init(keys.UIData);
    return panel;
}

void UIManager::CloseUI(const PanelSearchKeys& keys) {
    UIPanel* panel = GetUI(keys);
    if (!panel) return;
    _table.Remove(panel);
    BrynLog::StaticLog("", "remove:{0}", panel->GetObject()->Name());
    panel->Close(true);
}

UIPanel* UIManager::ShowUI(const PanelSearchKeys& keys) {
    UIPanel* panel = GetUI(keys);
    if (panel) panel->Show();
    return panel;
}

void UIManager::RemoveUI(const PanelSearchKeys& keys) {
    if (UIPanel* panel = GetUI(keys)) _table.Remove(panel);
}

void UIManager::CloseAllUI() {
    // Each close may open or close others; close what was open when the call began, newest first.
    std::vector<UIPanel*> open = _table.All();
    // Emptied before the first close, so a panel opened by a close hook is recorded afresh and
    // stays open.
    _table.Clear();
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        engine::Handle<UIPanel> panel(*it);
        if (panel) panel->Close(true);
    }
}
