/*
 * Shows one message at a time on a single reused view: a new one replaces the text, cancels the
 * running fade and starts its own.
 */
#include "ui/MessageManager.h"

#include <algorithm>

#include "core/BrynLog.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

void MessageManager::ShowToast(const std::string& infoStr, float duration) {
    BrynLog::StaticLog("Toast", "{0} ({1}s)", infoStr, duration);
    Instance().Show(infoStr, duration);
}

void MessageManager::Show(const std::string& infoStr, float duration) {
    ImgToast* view = _imgToast.Get();
    if (!view) return;
    engine::Object* obj = view->GetObject();
    view->TextContent->SetText(infoStr);
    engine::Tweens::KillTarget(&obj->Transform());
    auto* group = obj->GetComponentInChildren<engine::CanvasGroup>(true);
    obj->SetActive(true);
    if (!group) return;
    // The hold is the fade's delay, so killing the group's tweens also ends an earlier hold.
    engine::Tweens::KillTarget(group);
    group->SetAlpha(1);
    // The callback holds a handle, so an object destroyed during the fade is left alone.
    engine::Handle<engine::Object> handle(obj);
    // A negative duration counts as 0; the default of 1 is over after 3 s.
    engine::Tweens::Fade(*group, 0, FadeSeconds)
        .SetDelay(std::max(0.0f, duration))
        .SetEase(engine::Ease::InExpo)
        .OnComplete([handle] {
            if (auto* o = handle.Get()) o->SetActive(false);
        });
}
