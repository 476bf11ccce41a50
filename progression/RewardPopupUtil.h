// progression/RewardPopupUtil.h: small view steps the reward popups share: upper-cased titles, an alpha
// group found or made on an object, and a title text by key.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace engine {
class CanvasGroup;
class Graphic;
class Image;
class Text;
}  // namespace engine
class UIPanel;

class RewardPopupUtil {
public:
    // Upper case for the Latin letters; other scripts keep their letters.
    static std::string Upper(std::string text);
    // The text of `key` in the current language, upper-cased when `upper`.
    static void SetText(engine::Text* text, std::string_view key, bool upper = false);
    // The object's alpha group, made when it has none.
    static engine::CanvasGroup& Group(engine::Object& object);
    static void SetAlpha(engine::Object* object, float alpha);
    // The graphic's own colour alpha.
    static void SetAlpha(engine::Graphic* graphic, float alpha);

    // A box popup's fly-in: the big box starts over the small one at `start`, moves to the centre in 0.5 s
    // (the small box hidden as it starts) while it grows to full size and the background darkens to 0.9 in
    // 1 s; `arrived` runs at the centre. Every tween ends with `owner`.
    static void FlyBoxIn(const UIPanel* owner, engine::Image& box, engine::Vector3 start,
                         engine::Handle<engine::Object> origin, engine::Image& background,
                         std::function<void()> arrived);

    RewardPopupUtil() = delete;
};
