// ui/MessageManager.h: toasts, a plain text held for a time. The toast widget comes with the common screens;
// until then a toast is written to the log so that nothing the player should have seen is lost silently.
#pragma once
#include <string>

class MessageManager {
public:
    static void ShowToast(const std::string& text, float duration = 1);

    MessageManager() = delete;
};
