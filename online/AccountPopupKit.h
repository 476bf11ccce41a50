// online/AccountPopupKit.h: what the account popups share: the spinner (its first child turns clockwise once
// every 4 s while shown) and the upper-cased titles.
#pragma once
#include <functional>
#include <string>

#include "engine/tween/Tween.h"

namespace engine {
class Button;
class Object;
}  // namespace engine

class AccountSpinner {
public:
    static constexpr double TurnSeconds = 4;
    void LoadingState(engine::Object* imgLoading, bool on);
    bool Turning() const { return _turn.IsActive(); }

private:
    engine::Tween _turn;
};

class AccountPopupKit {
public:
    // Upper case for ASCII, Latin-1, Greek and Cyrillic letters; other characters as they are.
    static std::string Upper(const std::string& text);
    // The text of `key` in the current language.
    static std::string Text(const char* key);
    // The button's one click handler, replacing any earlier one.
    static void Listen(engine::Button* button, std::function<void()> handler);
    // Sets the text of the button's child "Text" to `key`'s.
    static void Label(engine::Button* button, const char* key);

    AccountPopupKit() = delete;
};
