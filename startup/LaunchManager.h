// startup/LaunchManager.h: launch bookkeeping (launch and day counts, install and update versions, the
// new-player flag) and the app's life cycle: focus lost, focus regained (the app-open-ad gate) and quit.
#pragma once
#include <cstdint>
#include <string>

#include "core/BrynMonoSingleton.h"
#include "engine/core/DateTime.h"

enum class OpenAdRestrictStatue : std::int32_t {
    shortinterval = 0,
    haddialog = 1,
    adshowing = 2,
    userleave = 3,
    installtime = 4,
    nofill = 5,
    nofinished = 6,
    gamecompletepanel = 7,
    other = 8,
};
const char* OpenAdRestrictStatueName(OpenAdRestrictStatue status);

class LaunchManager : public BrynMonoSingleton<LaunchManager> {
public:
    std::int64_t LastOpenAD_TimeStamp = 0;
    bool LeaveAppByUser = false;

    void Init();
    void InitDate();
    void InitVersionInfo();
    // True when an app-open ad may show now; otherwise false with the reason.
    bool RequestCheck(OpenAdRestrictStatue& status);
    bool AskDailyAwardByCurDay(const engine::DateTime& lastGetAwardDateTime) const;

    std::uint32_t QuitTime() const { return _quitTime; }

protected:
    void OnApplicationFocus(bool focus) override;
    void OnApplicationQuit() override;

private:
    std::uint32_t _quitTime = 0;
};
