/*
 * Shows the waiting overlay and clears up after it: OnOpen takes the text key, subscribes to the
 * load-failure event and starts the spinner, and OnClose undoes the subscription and the tween.
 * _failedSubscription and _init mark what is already running, so a repeated open changes the text
 * without doubling either. A failure event goes to OnNetLoadedFailed, which moves the player on
 * and closes the overlay.
 */
#include "online/PanelPopConnect.h"

#include "core/GEnum.h"
#include "core/GEvent.h"
#include "core/LanguageService.h"
#include "core/StatusUtil.h"
#include "engine/event/EventBus.h"
#include "engine/resources/ViewTemplate.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "puzzle/LevelManager.h"
#include "ui/MessageManager.h"
#include "ui/framework/Tarvik.h"

void PanelPopConnect::RegisterTemplateComponents() {
    UIPanel::Register<PanelPopConnect>("PanelPopConnect");
}

void PanelPopConnect::BindChildren(engine::ChildBinding& bind) {
    bind("ImgBox/ImgLoading", _imgLoading);
    bind("ImgBox/TextLoading", _textLoading);
}

void PanelPopConnect::OnOpen(const UIDataPtr& uiData) {
    _strLoadingDesKey = TakeData<PanelPopConnectData>(uiData)->StrLoadingDesKey;
    if (!_failedSubscription)
        _failedSubscription = engine::EventBus::Global().Subscribe<GEvent_Net_Loaded_Failed>(
            this, [this](const GEvent_Net_Loaded_Failed&) { OnNetLoadedFailed(); });
    if (!_init) {
        // A full turn with linear ease ends where the next loop restarts, so the spinner has no
        // visible jump.
        _loadingAni = engine::Tweens::RotateZ(_imgLoading->GetObject()->Transform(), -360, 10)
                          .SetEase(engine::Ease::Linear)
                          .SetLoops(-1, engine::LoopType::Restart);
        _init = true;
    }
    // A second open while up shows the new key at once.
    OnLanguageChange(nullptr);
}

void PanelPopConnect::OnLanguageChange(const GEvent_Language_Change*) {
    _textLoading->SetText(LanguageService::Instance().GetText(
        _strLoadingDesKey.empty() ? "net_loading_content" : _strLoadingDesKey));
}

void PanelPopConnect::OnNetLoadedFailed() {
    MessageManager::ShowToast(LanguageService::Instance().GetText("net_failed_content"));
    Tarvik::ClosePanel("PanelPopComplete");
    StatusUtil::DefaultPanel(static_cast<std::int32_t>(GEnum::DefaultPanel::LastLevel));
    // Any non-zero game mode passes 1, mode 0 passes 0.
    LevelManager::Instance().NextPanel(StatusUtil::CurrentGameMode() != 0 ? 1 : 0, nullptr);
    CloseSelf();
}

void PanelPopConnect::OnClose() {
    if (_failedSubscription) engine::EventBus::Global().Unsubscribe(_failedSubscription);
    _failedSubscription = 0;
    _loadingAni.Kill();
    // Cleared along with the killed tween, so the next open builds a new one.
    _init = false;
}
