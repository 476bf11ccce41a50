/*
 * Counts launches and days, records versions, and decides on each return to the app whether an
 * app-open ad may show. Init runs InitDate before InitVersionInfo, because the second reads the
 * launch count the first has just raised. Losing focus hides the banner, stamps _quitTime and
 * saves the game; regaining it runs RequestCheck, which compares with that stamp, then either
 * shows the ad through BrynManager or logs the refusal and brings the banner back.
 */
#include "startup/LaunchManager.h"

#include "ads/AdManager.h"
#include "ads/AnalyticService.h"
#include "ads/FirebaseService.h"
#include "core/BrynLog.h"
#include "core/GEvent.h"
#include "core/StatusUtil.h"
#include "core/TestManager.h"
#include "core/TimeTool.h"
#include "core/Util.h"
#include "engine/event/EventBus.h"
#include "online/NetInfoService.h"
#include "puzzle/GameManager.h"
#include "startup/BrynManager.h"
#include "ui/framework/Tarvik.h"

namespace {
// Seconds since 1970-01-01 00:00 of a local wall-clock time, as local times subtract.
double WallSeconds(const engine::DateTime& t) {
    // 10:00 at UTC+2 is 08:00 UTC, and adding 120 * 60 gives 10:00 again, so a change of offset
    // between two times does not alter their wall-clock difference.
    return t.ToUnixSeconds() + t.offsetMinutes * 60.0;
}
}  // namespace

const char* OpenAdRestrictStatueName(OpenAdRestrictStatue status) {
    switch (status) {
        case OpenAdRestrictStatue::shortinterval:
            return "shortinterval";
        case OpenAdRestrictStatue::haddialog:
            return "haddialog";
        case OpenAdRestrictStatue::adshowing:
            return "adshowing";
        case OpenAdRestrictStatue::userleave:
            return "userleave";
        case OpenAdRestrictStatue::installtime:
            return "installtime";
        case OpenAdRestrictStatue::nofill:
            return "nofill";
        case OpenAdRestrictStatue::nofinished:
            return "nofinished";
        case OpenAdRestrictStatue::gamecompletepanel:
            return "gamecompletepanel";
        case OpenAdRestrictStatue::other:
            return "other";
    }
    // Reached only by a value outside the enum, so the result is never null.
    return "other";
}

void LaunchManager::Init() {
    InitDate();
    InitVersionInfo();
}

void LaunchManager::InitDate() {
    StatusUtil::LaunchTime(StatusUtil::LaunchTime() + 1);
    BrynLog::StaticLog("LaunchManager", "Launch time:{0}", StatusUtil::LaunchTime());
    engine::DateTime now = TimeTool::Now();
    // A day is 24 hours since the last counted one, not a calendar date. With Monday 20:00 stored,
    // Tuesday 09:00 is 13 hours on and stays an old day; Wednesday 09:00 is 37 hours on, adds one
    // and becomes the new stored date. A week's absence also adds just one.
    if (WallSeconds(now) - WallSeconds(StatusUtil::LaunchDate()) >= 24 * 3600.0) {
        StatusUtil::LaunchDay(StatusUtil::LaunchDay() + 1);
        if (StatusUtil::LaunchDay() == 1) AnalyticService::Instance().LogEvent("first_install");
        BrynLog::StaticLog("LaunchManager", "New Day");
        StatusUtil::LaunchDate(now);
    } else {
        BrynLog::StaticLog("LaunchManager", "Old Day");
    }
    AnalyticService::Instance().LogEvent("app_startup");
}

void LaunchManager::InitVersionInfo() {
    std::string version = NetInfoService::AppVersion();
    if (StatusUtil::LaunchTime() == 1) {
        StatusUtil::InstallVersion(version);
        StatusUtil::IsNewPlayer(true);
    } else {
        // The old version is read here, before CurrentVersion is overwritten below; the other
        // order would lose it.
        if (StatusUtil::CurrentVersion() != version)
            StatusUtil::UpdateFromVersion(StatusUtil::CurrentVersion());
        StatusUtil::IsNewPlayer(false);
    }
    StatusUtil::CurrentVersion(version);
}

// The first rule that fails gives the reason, so the order decides what is logged; status is left
// alone on success. The interval rule refuses up to two seconds: left at 1000, back at 1002 is
// refused and 1003 passes.
bool LaunchManager::RequestCheck(OpenAdRestrictStatue& status) {
    auto refuse = [&](OpenAdRestrictStatue why, const char* text) {
        status = why;
        BrynLog::StaticLog("OpenAd FailStatue", "{0}", text);
        return false;
    };
    if (AdManager::Instance().AddShow) return refuse(OpenAdRestrictStatue::adshowing, "adshowing");
    if (LeaveAppByUser) return refuse(OpenAdRestrictStatue::userleave, "userleave");
    for (const char* panel :
         {"PanelPopFeedback", "PanelPopAbout", "PanelPopComplete", "PanelPopRate", "PanelPopGDPR"})
        if (Tarvik::GetPanel(panel)) return refuse(OpenAdRestrictStatue::haddialog, "haddialog");
    if (Tarvik::GetPanel("PanelPopPersonalize") && !StatusUtil::PopGDPR())
        return refuse(OpenAdRestrictStatue::haddialog, "haddialog");
    // Unsigned on purpose: a clock set back wraps to a long interval.
    if (static_cast<std::uint32_t>(TimeTool::GetUtcSecond() - _quitTime) <= 2)
        return refuse(OpenAdRestrictStatue::shortinterval, "shortinterval");
    if (StatusUtil::FinishGameCount() <
        FirebaseService::Instance().GetIntRemoteConfig("interstitial_ad_scene"))
        return refuse(OpenAdRestrictStatue::nofinished, "nofinished");
    auto* bryn = BrynManager::Instance();
    // True is returned only with a live BrynManager, which lets OnApplicationFocus use Instance()
    // without a null check.
    if (bryn && bryn->openAdIsReady()) return true;
    return refuse(OpenAdRestrictStatue::nofill, "no fill");
}

void LaunchManager::OnApplicationFocus(bool focus) {
    BrynLog::StaticLog("LaunchManager", "OnApplicationFocus {0}", focus);
    if (!focus) {
        AdManager::Instance().HideBanner();
        _quitTime = TimeTool::GetUtcSecond();
        LastOpenAD_TimeStamp = static_cast<std::int64_t>(WallSeconds(TimeTool::Now()));
        GameManager::Instance().SaveGame();
        if (TestManager::IsTestBuild()) {
            BrynLog::StaticLog("LaunchManager", "SaveAnalyticItemDicStr");
            AnalyticService::Instance().SaveAnalyticItemDicStr();
        }
        return;
    }
    auto status = OpenAdRestrictStatue::other;
    if (RequestCheck(status)) {
        BrynManager::Instance()->openAdShow();
        // No banner is asked for here, because AdManager restores it when the app-open ad is
        // dismissed.
        return;
    }
    ParamMap parameters;
    parameters.Add("status", ParamValue(std::string(OpenAdRestrictStatueName(status))));
    AnalyticService::Instance().LogEvent("Ad_Open_restricted", parameters);
    Util::Delay(0.5f, [] { AdManager::Instance().ShowBanner(); });
}

void LaunchManager::OnApplicationQuit() {
    BrynLog::StaticLog("LaunchManager", "OnApplicationQuit");
    engine::EventBus::Global().Send(GEvent_Application_Quit{});
    if (TestManager::IsTestBuild()) AnalyticService::Instance().SaveAnalyticItemDicStr();
}

// Compares calendar dates, unlike InitDate: 23:59 and 00:01 the next day differ after two minutes.
// A stored date in the future also gives true.
bool LaunchManager::AskDailyAwardByCurDay(const engine::DateTime& last) const {
    engine::DateTime now = TimeTool::Now();
    return last.year != now.year || last.month != now.month || last.day != now.day;
}
