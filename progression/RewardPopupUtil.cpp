/*
 * Holds the small view steps the reward popups share: setting texts and alphas, and the tweens
 * that fly a box to the centre. The helpers keep no state, and the ones that take pointers ignore
 * null.
 */
#include "progression/RewardPopupUtil.h"

#include "core/LanguageService.h"
#include "engine/core/Object.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/framework/UIPanel.h"

std::string RewardPopupUtil::Upper(std::string text) {
    // Bytes of multi-byte characters are 0x80 and above, so ASCII letters are the only ones touched.
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

void RewardPopupUtil::SetText(engine::Text* text, std::string_view key, bool upper) {
    if (!text) return;
    std::string value = LanguageService::Instance().GetText(key);
    text->SetText(upper ? Upper(std::move(value)) : value);
}

engine::CanvasGroup& RewardPopupUtil::Group(engine::Object& object) {
    // Reuses the existing group, so repeated calls never stack a second one on the object.
    if (auto* group = object.GetComponent<engine::CanvasGroup>()) return *group;
    return *object.AddComponent<engine::CanvasGroup>();
}

void RewardPopupUtil::SetAlpha(engine::Object* object, float alpha) {
    if (object) Group(*object).SetAlpha(alpha);
}

void RewardPopupUtil::SetAlpha(engine::Graphic* graphic, float alpha) {
    if (!graphic) return;
    // The colour is read first so that only its alpha changes and the tint stays.
    auto color = graphic->GetColor();
    color.a = alpha;
    graphic->SetColor(color);
}

void RewardPopupUtil::FlyBoxIn(const UIPanel* owner, engine::Image& box, engine::Vector3 start,
                               engine::Handle<engine::Object> origin, engine::Image& background,
                               std::function<void()> arrived) {
    auto& rt = box.Transform();
    rt.SetPosition(start);
    // The callbacks run later, when either object may already be destroyed; a handle then gives
    // null and the step is skipped.
    engine::Handle<engine::Image> boxHandle(&box);
    engine::Tweens::AnchorPos(rt, {0, 0}, 0.5)
        .SetTarget(owner)
        .OnStart([origin, boxHandle] {
            if (auto* o = origin.Get()) o->SetActive(false);
            if (auto* b = boxHandle.Get()) b->GetObject()->SetActive(true);
        })
        .OnComplete(std::move(arrived));
    // Scale and fade take twice as long as the move, so `arrived` fires with half a second of both
    // still to run.
    engine::Tweens::Scale(rt, 1.0f, 1.0).SetTarget(owner);
    engine::Tweens::Fade(background, 0.9f, 1.0).SetTarget(owner);
}
