// startup/StartupSeams.h: the calls that core/ makes upward go through callbacks; this sets every one of
// them to the subsystem that answers it. Safe to call again.
#pragma once

class StartupSeams {
public:
    static void Install();

    StartupSeams() = delete;
};
