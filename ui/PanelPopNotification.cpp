/*
 * Drives a popup whose single button changes its meaning as the permission request moves on.
 * OnOpen binds it to OnGrantClick, which starts the request and at once rebinds it through
 * BindClose, so the next press leaves the popup. A return to the foreground replaces that action
 * again with one based on the permission found at that moment. Each rebinding clears the old
 * listeners first, because a press must trigger one action only.
 */
#include "ui/PanelPopNotification.h"

#include <fmt/format.h>

#include "core/GameConfig.h"
#include "core/PlatformUtil.h"
#include "core/StatusUtil.h"
#include "ui/BtnCommon.h"
#include "ui/PanelPopTool.h"
#include "ui/TextBase.h"
#include "ui/UIExtension.h"
#include "ui/framework/PanelBase.h"

void PanelPopNotification::BindChildren(engine::ChildBinding& bind) {
    bind("PanelBase/ImgBaseUI", PopBase);
    bind("PanelBase/ImgBaseUI/BtnNotification", BtnNotification);
    bind("PanelBase/ImgBaseUI/TextContent", TextContent);
    bind("PanelBase/ImgBaseUI/ImgCoin/TextCoin", TextCoin);
}

void PanelPopNotification::OnOpen(const UIDataPtr& uiData) {
    TakeData<PanelPopNotificationData>(uiData);
    PanelPopTool::SetTitle(PopBase, "notification_title", false);
    UIExtension::LocalizationText(*TextContent, "notification_content");
    // The reward text is built from the configured amount: a value of 50 reads "+50".
    TextCoin->SetText(fmt::format("+{0}", GameConfig::AllowNotificationAward));
    UIExtension::LocalizationText(*BtnNotification->TextTitle, "notification_grant");
    BtnNotification->Btn->onClick.RemoveAllListeners();
    BtnNotification->Btn->onClick.AddListener([this] { OnGrantClick(); });
    PanelPopTool::OnClose(PopBase, [this] { CloseSelf(); });
}

void PanelPopNotification::OnGrantClick() {
    // The token arrives through a callback that captures nothing from the panel, so it can still
    // be stored after the popup has closed.
    PlatformUtil::RequestNotificationPermission(
        [](const std::string& token) { StatusUtil::IOSPushToken(token); });
    UIExtension::LocalizationText(*BtnNotification->TextTitle, "common_ok");
    PanelPopTool::ShowClose(PopBase, false);
    // On a desktop, or when the answer was given before, no pause follows the request: without this the
    // player would have no way out.
    BindClose();
}

void PanelPopNotification::BindClose() {
    BtnNotification->Btn->onClick.RemoveAllListeners();
    BtnNotification->Btn->onClick.AddListener([this] {
        // The permission is queried at the press, not when the listener is bound, so an answer
        // given in between counts.
        if (PlatformUtil::HaveNotificatoinPermission())
            GrantSuccess();
        else
            CloseSelf();
    });
}

void PanelPopNotification::OnApplicationPause(bool pause) {
    // Only the resume matters. The button is null once ClearUIComponents has run, and a pause
    // event may still arrive then.
    if (pause || !BtnNotification) return;
    bool allowed = PlatformUtil::HaveNotificatoinPermission();
    BtnNotification->Btn->onClick.RemoveAllListeners();
    // Unlike in BindClose, the answer is captured by value: the press acts on what was read at the
    // resume.
    BtnNotification->Btn->onClick.AddListener([this, allowed] {
        if (allowed)
            GrantSuccess();
        else
            CloseSelf();
    });
}

void PanelPopNotification::GrantSuccess() {
    CloseSelf();
}

void PanelPopNotification::ClearUIComponents() {
    mUIData.reset();
    PopBase = nullptr;
    BtnNotification = nullptr;
    TextContent = TextCoin = nullptr;
}
