// online/PanelPopDeleteAccount.h: the confirmation that deletes the backend account; on success the player
// is logged out and the opener is told.
#pragma once
#include <functional>
#include <memory>

#include "online/AccountPopupKit.h"
#include "ui/framework/UIPanel.h"

namespace engine {
class Button;
class ChildBinding;
class Text;
}  // namespace engine

class PanelPopDeleteAccountData : public UIPanelData {
public:
    // Called with true after a successful deletion; a failed deletion makes no call.
    std::function<void(bool)> callBack;
};

class PanelPopDeleteAccount : public UIPanel {
public:
    static void RegisterTemplateComponents();

    engine::Text* TextTitle = nullptr;
    engine::Text* TextDes = nullptr;
    engine::Button* BtnYes = nullptr;
    engine::Button* BtnCancel = nullptr;
    engine::Button* BtnClose = nullptr;
    // Its active state is what Loading() reports.
    engine::Object* ImgLoading = nullptr;

    void BindChildren(engine::ChildBinding& bind);
    void LoadingState(bool on);
    bool Loading() const;

protected:
    void OnOpen(const UIDataPtr& uiData) override;
    void OnLanguageChange(const GEvent_Language_Change*) override;
    // Closing does not cancel a deletion under way; its answer checks the life token instead.
    void OnClose() override {}
    void ClearUIComponents() override;

private:
    void OnYes();

    // Shared so that the pending answer in OnYes can still hold the data after ClearUIComponents
    // resets this pointer.
    std::shared_ptr<PanelPopDeleteAccountData> _data;
    AccountSpinner _spinner;
    bool _yes = false;
};
