// online/PanelPopConnect.h: the waiting overlay of a network wait that blocks the player: a turning spinner
// and a loading line. Its openers close it; when a level picture cannot be had it turns the failure into a
// toast and the game screen's last-level state.
#pragma once
#include <string>

#include "engine/tween/Tween.h"
#include "ui/framework/UIPanel.h"

namespace engine {
class ChildBinding;
class Image;
class Text;
}  // namespace engine

class PanelPopConnectData : public UIPanelData {
public:
    std::string StrLoadingDesKey;  // empty: "net_loading_content"
};

class PanelPopConnect : public UIPanel {
public:
    static void RegisterTemplateComponents();
    const std::string& LoadingKey() const { return _strLoadingDesKey; }
    void BindChildren(engine::ChildBinding& bind);

protected:
    void OnOpen(const UIDataPtr& uiData) override;
    void OnLanguageChange(const GEvent_Language_Change*) override;
    void OnClose() override;

private:
    void OnNetLoadedFailed();

    std::string _strLoadingDesKey;
    engine::Image* _imgLoading = nullptr;
    engine::Text* _textLoading = nullptr;
    engine::Tween _loadingAni;
    bool _init = false;
    std::uint64_t _failedSubscription = 0;
};
