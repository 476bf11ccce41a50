#include "ui/MessageManager.h"

#include "core/BrynLog.h"

void MessageManager::ShowToast(const std::string& text, float duration) {
    BrynLog::StaticLog("Toast", "{0} ({1}s)", text, duration);
}
