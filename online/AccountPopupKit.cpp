/*
 * Gives the account popups a looping spinner tween and helpers for button text and clicks. The
 * spinner owns one tween, and each change of state ends the old one before another can start.
 * Button labels are looked up by key through the language service, while upper-casing works
 * directly on UTF-8 bytes without a locale.
 */
#include "online/AccountPopupKit.h"

#include "core/LanguageService.h"
#include "engine/core/Object.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

void AccountSpinner::LoadingState(engine::Object* imgLoading, bool on) {
    // Killed before the null check, so a call without an object still stops an earlier turn.
    _turn.Kill();
    if (!imgLoading) return;
    imgLoading->SetActive(on);
    if (!on || imgLoading->Children().empty()) return;
    auto* wheel = imgLoading->Children().front();
    // Each turn starts from zero, so a wheel stopped halfway does not carry its angle into the
    // next loop.
    wheel->Transform().localRotationZ = 0;
    _turn = engine::Tweens::RotateZ(wheel->Transform(), -360, TurnSeconds)
                .SetEase(engine::Ease::Linear)
                .SetLoops(-1, engine::LoopType::Restart);
}

std::string AccountPopupKit::Upper(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c >= 'a' && c <= 'z') {
            out.push_back(static_cast<char>(c - 32));
            continue;
        }
        // These lead bytes open the two-byte sequences that hold the handled letters. A lead byte
        // at the very end of the text has no partner and is copied as it is.
        if (i + 1 < text.size() && (c == 0xC3 || c == 0xCE || c == 0xCF || c == 0xD0 || c == 0xD1)) {
            auto d = static_cast<unsigned char>(text[i + 1]);
            // Joins five bits of the lead byte and six of the next: C3 A9 gives 0xE9, which
            // becomes 0xC9 and is written back as C3 89.
            unsigned code = ((c & 0x1Fu) << 6) | (d & 0x3Fu);
            // 0xF7 is the division sign, which lies among the letters but has no upper case.
            bool latin = code >= 0xE0 && code <= 0xFE && code != 0xF7;
            // 0x3C2 is the final sigma; 0x20 below it there is no letter.
            bool greek = code >= 0x3B1 && code <= 0x3C9 && code != 0x3C2;
            bool cyrillic = code >= 0x430 && code <= 0x44F;
            bool cyrillicIe = code >= 0x450 && code <= 0x45F;
            if (latin || greek || cyrillic) code -= 0x20;
            if (cyrillicIe) code -= 0x50;
            // The lead byte is rebuilt because it can change: D1 80 is 0x440, which becomes 0x420,
            // or D0 A0.
            out.push_back(static_cast<char>(0xC0 | (code >> 6)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
            ++i;
            continue;
        }
        out.push_back(static_cast<char>(c));
    }
    return out;
}

std::string AccountPopupKit::Text(const char* key) {
    return LanguageService::Instance().GetText(key);
}

void AccountPopupKit::Listen(engine::Button* button, std::function<void()> handler) {
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(std::move(handler));
}

void AccountPopupKit::Label(engine::Button* button, const char* key) {
    if (auto* child = button->GetObject()->Find("Text"))
        if (auto* text = child->GetComponent<engine::Text>()) text->SetText(Text(key));
}
