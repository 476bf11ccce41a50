// engine/core/Log.h: the engine's logger. Off switches every line off; listeners see each line on the
// thread that logged it (threaded) or on the main thread.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

class Logger {
public:
    using Listener = std::function<void(const std::string& message, const std::string& stack, LogType type)>;
    using ListenerId = std::uint64_t;

    static void SetEnabled(bool enabled);
    static bool Enabled();
    // Whether lines are also written to standard error (on by default; tests may turn it off).
    static void SetConsoleOutput(bool on);

    static void Write(LogType type, std::string_view message, std::string_view stack = {});
    static void Info(std::string_view message) { Write(LogType::Log, message); }
    static void Warn(std::string_view message) { Write(LogType::Warning, message); }
    static void Error(std::string_view message) { Write(LogType::Error, message); }

    // Called on whatever thread logged; must be thread-safe.
    static ListenerId AddThreadedListener(Listener listener);
    // Called on the main thread; lines logged elsewhere are posted to it.
    static ListenerId AddListener(Listener listener);
    static void RemoveListener(ListenerId id);
    static void RemoveAllListeners();
};

}  // namespace engine
