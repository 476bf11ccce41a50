// ads/GdprManager.h: the app's own consent bookkeeping at the start of a level: the consent step is marked
// once after a successful ad start, and the answer is reported once per install.
#pragma once
#include <functional>
#include <string>

#include "core/BrynSingleton.h"

class GdprManager : public BrynSingleton<GdprManager> {
public:
    std::string gdprStr;
    bool isGDPRChecked = false;
    bool isShowGDPR = false;

    // The first check after a successful ad start marks the step and does not run `action`.
    void CheckForGDPR(std::function<void()> action);
    bool IsShowGdpr() const { return false; }

    // The consent popups as view-template components.
    static void RegisterTemplateComponents();
};
