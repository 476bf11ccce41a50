// ui/ToastManager.h: a short message by text key (or a raw text) that fades away by itself over 2 s.
#pragma once
#include <string>

#include "core/BrynSingleton.h"
#include "ui/ImgToast.h"

class ToastManager : public BrynSingleton<ToastManager> {
public:
    static constexpr const char* TweenId = "Toast";
    static constexpr double FadeSeconds = 2;

    // With `isAuto` the argument is the text itself; otherwise it is a text key (a text that is no key shows
    // as it is).
    void ShowToast(const std::string& gLanguageKey, bool isAuto = false);
    // Stops the fade and hides the toast at once.
    void HideToast();
    // The view, made on first use; null when its template cannot be made.
    ImgToast* View() { return _imgToast.Get(); }

private:
    friend class BrynSingleton<ToastManager>;
    ToastManager() = default;
    ToastView _imgToast;
};
