// ui/MessageManager.h: a plain text held fully visible for a time, then faded over 2 s. Its view is its own,
// apart from the ToastManager's.
#pragma once
#include <string>

#include "core/BrynSingleton.h"
#include "ui/ImgToast.h"

class MessageManager : public BrynSingleton<MessageManager> {
public:
    static constexpr double FadeSeconds = 2;

    // Every message also goes to the log, so it can be read after the fade.
    static void ShowToast(const std::string& infoStr, float duration = 1);
    ImgToast* View() { return _imgToast.Get(); }

private:
    friend class BrynSingleton<MessageManager>;
    MessageManager() = default;
    void Show(const std::string& infoStr, float duration);
    ToastView _imgToast;
};
