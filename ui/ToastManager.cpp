/*
 * Shows messages in one reused view and fades it out through its CanvasGroup; showing and hiding
 * share one tween id, so each can stop a fade that is still running.
 */
#include "ui/ToastManager.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/UIExtension.h"

void ToastManager::ShowToast(const std::string& gLanguageKey, bool isAuto) {
    ImgToast* view = _imgToast.Get();
    if (!view) return;
    engine::Object* obj = view->GetObject();
    engine::Tweens::KillTarget(&obj->Transform());
    auto* group = obj->GetComponent<engine::CanvasGroup>();
    if (isAuto)
        view->TextContent->SetText(gLanguageKey);
    else
        UIExtension::LocalizationText(*view->TextContent, gLanguageKey);
    obj->SetActive(true);
    // An earlier fade would go on lowering the alpha that is set back to 1 below.
    engine::Tweens::Kill(TweenId);
    if (!group) return;
    group->SetAlpha(1);
    engine::Handle<engine::Object> handle(obj);
    engine::Tweens::Fade(*group, 0, FadeSeconds)
        .SetEase(engine::Ease::InExpo)
        .SetId(TweenId)
        .OnComplete([handle] {
            // The object may be gone when the fade ends, so the handle is asked again.
            if (auto* o = handle.Get()) o->SetActive(false);
        });
}

void ToastManager::HideToast() {
    ImgToast* view = _imgToast.Get();
    if (!view) return;
    engine::Tweens::Kill(TweenId);
    if (auto* group = view->GetObject()->GetComponent<engine::CanvasGroup>()) group->SetAlpha(0);
}
