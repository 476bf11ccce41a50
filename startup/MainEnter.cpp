/*
 * Runs the start-up in one fixed sequence: locale, callbacks, screen and templates, managers, then
 * PanelPreload. The order carries dependencies, since later steps use what earlier ones set up;
 * the panel comes last because it reads the launch count, remote values and level data that the
 * managers hold.
 */
#include "startup/MainEnter.h"

#include <clocale>
#include <locale>

#include "ads/AdManager.h"
#include "ads/AnalyticService.h"
#include "ads/GdprManager.h"
#include "core/GameConfig.h"
#include "core/LanguageService.h"
#include "core/MobileService.h"
#include "core/PlatformUtil.h"
#include "core/TemplateService.h"
#include "core/TestManager.h"
#include "online/NetInfoService.h"
#include "online/PanelPopFeedback.h"
#include "online/UserInfoManager.h"
#include "progression/CollectionManager.h"
#include "progression/DailyRewardManager.h"
#include "progression/PanelPopDailyReward.h"
#include "progression/PanelPopDownload.h"
#include "progression/PanelPopFirstComplete.h"
#include "progression/PanelPopReward.h"
#include "progression/PanelPopTheme.h"
#include "progression/RewardWidgets.h"
#include "progression/StageRewardManager.h"
#include "puzzle/LevelManager.h"
#include "puzzle/NetImgService.h"
#include "puzzle/PanelGame.h"
#include "startup/LaunchManager.h"
#include "startup/PanelPreload.h"
#include "startup/StartupSeams.h"
#include "ui/BarManager.h"
#include "ui/CommonWidgets.h"
#include "ui/PanelPopRate.h"
#include "ui/ParticleManager.h"
#include "ui/PoolManager.h"
#include "ui/framework/Tarvik.h"

void MainEnter::TotalInit() {
    // Numbers and dates read and write the same way on every machine.
    std::locale::global(std::locale::classic());
    // Covers the C functions: under a locale with a decimal comma, strtod would stop at the point
    // and read "1.5" as 1.
    std::setlocale(LC_ALL, "C");
    StartupSeams::Install();
    InitGUI();
    InitManager();
    Tarvik::OpenPanel<PanelPreload>(UILevel::Panel);
}

void MainEnter::InitGUI() {
    // The window backend runs 60 frames per second with vertical sync off and tracks one pointer only.
    switch (PlatformUtil::DeviceType()) {
        case GEnum::DeviceType::LongPhone:
            UIRoot::Instance()->SetResolution(1080, 1920, 0);
            break;
        case GEnum::DeviceType::Pad:
            UIRoot::Instance()->SetResolution(1800, 2880, 1);
            break;
        // Any other device type takes the LongPhone size but the Pad's last argument.
        default:
            UIRoot::Instance()->SetResolution(1080, 1920, 1);
            break;
    }
    Tarvik::InitPointHolder();
    // Registration runs before TotalInit opens the first panel, so that no template is built while
    // its components are still unregistered.
    CommonWidgets::RegisterTemplateComponents();
    PanelGame::RegisterTemplateComponents();
    RewardWidgets::RegisterTemplateComponents();
    PanelPopReward::RegisterTemplateComponents();
    PanelPopDailyReward::RegisterTemplateComponents();
    PanelPopFirstComplete::RegisterTemplateComponents();
    PanelPopDownload::RegisterTemplateComponents();
    GdprManager::RegisterTemplateComponents();
    PanelPopRate::RegisterTemplateComponents();
    PanelPopFeedback::RegisterTemplateComponents();
    PanelPopTheme::RegisterTemplateComponents();
}

void MainEnter::InitManager() {
    // Listens for the tracking answer before the SDKs start, so that an early answer is not
    // missed.
    AdManager::Instance().AddIDFACallBackListener();
    GameConfig::Init();
    // Subscribed ahead of StartSdkManually below: a successful fetch starts the ads, and the
    // manual start is the fallback after about five seconds when none has come.
    AdManager::Instance().AddFirebaseRemoteConfigFetchCallBack();
    TemplateService::Instance().Init();
    LanguageService::Instance().InitLanguage();
    LanguageService::Instance().InitText();
    MobileService::Instance().SetUUID(PlatformUtil::GetUUIDInKeychain());
    MobileService::Instance().SetIDFV(PlatformUtil::GetIDFV());
    AdManager::Instance().InitSDK();
    AnalyticService::Instance().InitSDK();
    ParticleManager::Instance().Init();
    if (auto* pictures = NetImgService::Instance()) pictures->Init();
    // Comes after AnalyticService::InitSDK because Init logs app_startup, and first_install on the
    // first counted day. PanelPreload later reads the launch count raised here.
    if (auto* launch = LaunchManager::Instance()) launch->Init();
    if (auto* test = TestManager::Instance()) test->ShowLogCheck();
    LevelManager::Instance().Init();
    BarManager::Instance().InitNav();
    PoolManager::Instance().Init();
    AdManager::Instance().StartSdkManually();
    NetInfoService::Instance().Init();
    StageRewardManager::Instance().Init();
    CollectionManager::Instance().Init();
    DailyRewardManager::Instance().Init();
    UserInfoManager::Instance().Init();
}
