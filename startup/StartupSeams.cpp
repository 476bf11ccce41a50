/*
 * Connects four callbacks held by other classes to the subsystems that answer them;
 * MainEnter::TotalInit runs this before any manager is initialised.
 */
#include "startup/StartupSeams.h"

#include "ads/FirebaseService.h"
#include "core/MonoService.h"
#include "core/PlatformUtil.h"
#include "core/TestManager.h"
#include "online/PanelPopLogin.h"
#include "startup/LaunchManager.h"
#include "ui/MessageManager.h"
#include "ui/PanelPopRate.h"
#include "ui/framework/Tarvik.h"

void StartupSeams::Install() {
    PlatformUtil::SetToastHandler([](const std::string& text) { MessageManager::ShowToast(text); });
    // LaunchManager::RequestCheck refuses the app-open ad with userleave while this flag is set.
    PanelPopLogin::MarkLeaveAppByUser = [] {
        if (auto* launch = LaunchManager::Instance()) launch->LeaveAppByUser = true;
    };
    MonoService::SetRemoteConfigFloatReader(
        [](const std::string& key) { return FirebaseService::Instance().GetFloatRemoteConfig(key); });
    TestManager::OnKeyA = [] { Tarvik::OpenPanel<PanelPopRate>(UILevel::PopUI); };
}
