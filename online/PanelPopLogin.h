// online/PanelPopLogin.h: the login popup: a provider button signs in, binds the account, downloads and
// merges the cloud progress and uploads the local one; logout and the delete link for a logged-in player.
// The road goes on when the popup is closed on the way: it still ends bound or logged out.
#pragma once
#include <functional>
#include <memory>

#include "online/AccountPopupKit.h"
#include "online/SyncDataManager.h"
#include "ui/framework/UIPanel.h"

namespace engine {
class Button;
class ChildBinding;
class Text;
}  // namespace engine

class PanelPopLoginData : public UIPanelData {};

class PanelPopLogin : public UIPanel {
public:
    using AccountType = SyncDataManager::AccountType;
    static void RegisterTemplateComponents();
    // Set at start-up: tells the life cycle that the player leaves the app by choice (no app-open ad).
    static inline std::function<void()> MarkLeaveAppByUser;

    engine::Text* TextTitle = nullptr;
    engine::Text* TextDes = nullptr;
    engine::Object* RTBtnHolder = nullptr;
    engine::Button* BtnLogin_FB = nullptr;
    engine::Button* BtnLogin_Google = nullptr;
    engine::Button* BtnLogin_Apple = nullptr;
    engine::Button* BtnLogout = nullptr;
    engine::Button* BtnTextDelete = nullptr;
    engine::Button* BtnClose = nullptr;
    engine::Object* ImgLoading = nullptr;

    void BindChildren(engine::ChildBinding& bind);
    void LoadingState(bool on);
    bool Loading() const;

protected:
    void OnOpen(const UIDataPtr& uiData) override;
    void OnLanguageChange(const GEvent_Language_Change*) override;
    void OnClose() override {}
    void ClearUIComponents() override;

private:
    using Life = std::weak_ptr<engine::LifeToken>;
    void OnLogin(AccountType type);
    void OnLogout();
    void OnDelete();
    void ShowLoggedIn(bool loggedIn);

    // The steps of the road; each touches the popup only while `life` holds.
    static void OnProviderAnswer(PanelPopLogin* self, Life life, AccountType type, bool success);
    static void Bind(PanelPopLogin* self, Life life, AccountType type);
    static void Download(PanelPopLogin* self, Life life);
    static void Upload(PanelPopLogin* self, Life life);
    static void Succeed(PanelPopLogin* self, Life life);
    static void Fail(PanelPopLogin* self, Life life);
    static void Spinner(PanelPopLogin* self, const Life& life, bool on);

    std::shared_ptr<PanelPopLoginData> _data;
    AccountSpinner _spinner;
};
