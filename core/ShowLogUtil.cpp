/*
 * Stamps the static helpers' text with the local time and hands it to BrynLog, and separately
 * collects what the engine's logger reports into a capped list for display and export. The two
 * paths do not touch directly: Info, Warn and Error never add to the list, which is filled only by
 * the listener that RegisterInstance installs. Entries can arrive on other threads, so the list is
 * read and changed under _mutex. CleanUp ends the collection by removing the listener.
 */
#include "core/ShowLogUtil.h"

#include <fstream>

#include "core/BrynLog.h"
#include "core/TestManager.h"
#include "engine/core/DateTime.h"
#include "engine/core/Paths.h"

namespace {
// {"a", "b"} gives "a|b". An empty element still gets its separator, so {"a", "", "b"} gives
// "a||b", and an empty list gives an empty text.
std::string Joined(const std::vector<std::string>& texts) {
    std::string out;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i) out += "|";
        out += texts[i];
    }
    return out;
}
std::string ValueText(const engine::FormatArg& v) {
    return v.IsNull() ? "null" : v.ToString();
}
}  // namespace

void ShowLogUtil::WriteLog(const std::string& text, engine::LogType type) {
    // The text goes in as an argument, so braces in it are shown as they are.
    if (type == engine::LogType::Error)
        BrynLog::StaticLogError("Log", "[{0:H:mm:ss}] {1}", engine::LocalNow(), text);
    else
        BrynLog::StaticLog("Log", "[{0:H:mm:ss}] {1}", engine::LocalNow(), text);
}

void ShowLogUtil::Info(const std::vector<std::string>& texts) {
    WriteLog(Joined(texts), engine::LogType::Log);
}
void ShowLogUtil::Info(const engine::FormatArg& value) {
    WriteLog(ValueText(value), engine::LogType::Log);
}
void ShowLogUtil::Warn(const std::vector<std::string>& texts) {
    WriteLog(Joined(texts), engine::LogType::Warning);
}
void ShowLogUtil::Warn(const engine::FormatArg& value) {
    WriteLog(ValueText(value), engine::LogType::Warning);
}
void ShowLogUtil::Error(const std::vector<std::string>& texts) {
    WriteLog(Joined(texts), engine::LogType::Error);
}
void ShowLogUtil::Error(const engine::FormatArg& value) {
    WriteLog(ValueText(value), engine::LogType::Error);
}

// The listener goes in last because it may be called from another thread at once, and OnLogMessage
// reads IsShowLog without the lock. SetScreenHeight must run before scrollPosition, which is
// derived from postion: 10 + 5 and 30 + 75 give {15, 105}.
void ShowLogUtil::RegisterInstance() {
    BrynMonoSingleton<ShowLogUtil>::RegisterInstance();
    IsShowLog = TestManager::IsTestBuild();
    outpath = engine::Paths::PersistentDataPath() + "/outLog.txt";
    SetScreenHeight(1920);
    scrollPosition = {postion.x + 5, postion.y + 75};
    // The callback captures this, so it must be removed before the object goes away.
    _listener = engine::Logger::AddThreadedListener(
        [this](const std::string& m, const std::string& s, engine::LogType t) { OnLogMessage(m, s, t); });
}

void ShowLogUtil::CleanUp() {
    // Id 0 means no listener is held, so a second CleanUp removes nothing.
    if (_listener) engine::Logger::RemoveListener(_listener);
    _listener = 0;
    BrynMonoSingleton<ShowLogUtil>::CleanUp();
}

void ShowLogUtil::SetScreenHeight(float height) {
    postion = engine::Rect{10, 30, 450, height - 40};
}

void ShowLogUtil::OnLogMessage(const std::string& message, const std::string& stack, engine::LogType type) {
    if (!IsShowLog) return;
    LogInfo info;
    info.logString = message;
    info.stackTrace = stack;
    info.logType = type;
    // An exception carries its time and stack inside logString, since SaveLog writes that field
    // alone.
    if (type == engine::LogType::Exception)
        info.logString = "[" + engine::LocalNow().ToString("T") + "]" + message + "\n" + stack;
    std::lock_guard lock(_mutex);
    messages.push_back(std::move(info));
    // Each call adds one entry, so dropping one is enough to hold the cap: the 101st pushes out
    // the oldest.
    if (messages.size() > static_cast<std::size_t>(MaxMessage)) messages.erase(messages.begin());
    if (FollowNewLine) scrollPosition = {0, contentHeight};
}

std::vector<LogInfo> ShowLogUtil::Messages() const {
    std::lock_guard lock(_mutex);
    return messages;
}

// Filters a copy, so the lock is not held during the loop. Assert entries have no switch and are
// let through regardless.
std::vector<LogInfo> ShowLogUtil::VisibleMessages() const {
    std::vector<LogInfo> out;
    for (auto& m : Messages()) {
        bool show = false;
        switch (m.logType) {
            case engine::LogType::Log:
                show = toggle_info;
                break;
            case engine::LogType::Warning:
                show = toggle_warn;
                break;
            case engine::LogType::Error:
                show = toggle_error;
                break;
            case engine::LogType::Exception:
                show = toggle_exception;
                break;
            case engine::LogType::Assert:
                show = true;
                break;
        }
        if (show) out.push_back(m);
    }
    return out;
}

engine::Color ShowLogUtil::EntryColor(engine::LogType type) {
    switch (type) {
        case engine::LogType::Error:
        case engine::LogType::Exception:
            return {1, 0, 0, 1};
        case engine::LogType::Warning:
            return {1, 0.92156863f, 0.015686275f, 1};
        default:
            return engine::Color::White();
    }
}

void ShowLogUtil::SaveLog() {
    for (;;) {
        LogInfo first;
        {
            // The lock covers just the copy, so threads that log do not wait for the disk.
            std::lock_guard lock(_mutex);
            if (messages.empty()) return;
            first = messages.front();
        }
        std::ofstream out(outpath, std::ios::app | std::ios::binary);
        out << first.logString << "\n";
        // Flushing first brings a failed write into the stream's state before the test below; a
        // failed open shows there too.
        out.flush();
        if (!out) {
            BrynLog::StaticLogError("Log", "could not write the log export to {0}", outpath);
            // Returning before the erase leaves the unwritten entry in the list for a later call.
            return;
        }
        std::lock_guard lock(_mutex);
        if (!messages.empty()) messages.erase(messages.begin());
    }
}
