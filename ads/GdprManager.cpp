/*
 * Gates an action behind the app's consent bookkeeping. While the ad start has not succeeded the
 * action runs straight away; after it, the first call only sets the PopGDPR flag, and later calls
 * report the stored answer once and then run the action.
 */
#include "ads/GdprManager.h"

#include "ads/AdManager.h"
#include "ads/AnalyticService.h"
#include "ads/PanelPopGDPR.h"
#include "ads/PanelPopPersonalize.h"
#include "core/BrynLog.h"
#include "core/StatusUtil.h"

void GdprManager::CheckForGDPR(std::function<void()> action) {
    if (AdManager::Instance().IsInitSuccess()) {
        BrynLog::StaticLog("TestCase", "GDPR in check");
        if (!StatusUtil::PopGDPR()) {
            BrynLog::StaticLog("TestCase", "PopGDPR check pass");
            StatusUtil::PopGDPR(true);
            return;
        }
        if (!StatusUtil::GDPRUserAnalytic()) {
            BrynLog::StaticLog("GDPR Testing", "in analytic");
            AnalyticService::Instance().LogEvent(StatusUtil::GDPR() ? "consent_gdpr_yes" : "consent_gdpr_no");
            StatusUtil::GDPRUserAnalytic(true);
        }
    }
    // Calling an empty std::function throws, so a caller may pass none.
    if (action) action();
}

void GdprManager::RegisterTemplateComponents() {
    PanelPopGDPR::RegisterTemplateComponents();
    PanelPopPersonalize::RegisterTemplateComponents();
}
