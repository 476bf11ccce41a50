// core/ShowLogUtil.h: the on-screen log console of test builds: the last hundred engine log lines, by kind.
#pragma once
#include <mutex>
#include <string>
#include <vector>

#include "core/BrynMonoSingleton.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Types.h"

struct LogInfo {
    std::string logString;
    std::string stackTrace;
    engine::LogType logType = engine::LogType::Log;
    float height = 0;
};

class ShowLogUtil : public BrynMonoSingleton<ShowLogUtil> {
public:
    static constexpr int MaxMessage = 100;

    engine::Rect postion;
    std::string gmCode = "Enter GM Code";
    bool toggle_info = true, toggle_exception = true, toggle_warn = true, toggle_error = true;
    bool toggle_on = false;
    engine::Vector2 scrollPosition;
    std::string outpath;
    float contentHeight = 0;
    bool IsShowLog = false;
    bool FollowNewLine = false;

    static void Info(const std::vector<std::string>& texts);
    static void Info(const engine::FormatArg& value);
    static void Warn(const std::vector<std::string>& texts);
    static void Warn(const engine::FormatArg& value);
    static void Error(const std::vector<std::string>& texts);
    static void Error(const engine::FormatArg& value);
    static void WriteLog(const std::string& text, engine::LogType type);

    // Appends every entry, oldest first, to the export file and removes each one once written.
    void SaveLog();

    // A copy of the entries, oldest first (safe while other threads log).
    std::vector<LogInfo> Messages() const;
    // The entries the filters let through, in order.
    std::vector<LogInfo> VisibleMessages() const;
    static engine::Color EntryColor(engine::LogType type);
    void SetScreenHeight(float height);

protected:
    void RegisterInstance() override;
    void CleanUp() override;

private:
    void OnLogMessage(const std::string& message, const std::string& stack, engine::LogType type);
    mutable std::mutex _mutex;
    std::vector<LogInfo> messages;
    engine::Logger::ListenerId _listener = 0;
};
