/*
 * Sends log lines to standard error and to registered listeners through file-level state that the
 * static methods share. The two switches are atomics read without a lock, while the listener list
 * is guarded by a mutex. A line passes the switch, goes to the console, then to the listeners:
 * directly if they are threaded or the caller is on the main thread, otherwise by a post to World.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/World.h"

namespace engine {

namespace {
struct Entry {
    Logger::ListenerId id;
    bool threaded;
    Logger::Listener fn;
};
std::atomic<bool> g_enabled{true};
std::atomic<bool> g_console{true};
std::mutex g_mutex;
std::vector<std::shared_ptr<Entry>> g_listeners;
std::atomic<Logger::ListenerId> g_nextId{1};

const char* Label(LogType t) {
    switch (t) {
        case LogType::Error:
            return "error";
        case LogType::Assert:
            return "assert";
        case LogType::Warning:
            return "warning";
        case LogType::Log:
            return "info";
        case LogType::Exception:
            return "exception";
    }
    return "info";
}
}  // namespace

void Logger::SetEnabled(bool enabled) {
    g_enabled = enabled;
}
bool Logger::Enabled() {
    return g_enabled;
}
void Logger::SetConsoleOutput(bool on) {
    g_console = on;
}

void Logger::Write(LogType type, std::string_view message, std::string_view stack) {
    if (!g_enabled) return;
    if (g_console) {
        // The length is passed explicitly because a string_view need not end in a null character.
        std::fprintf(stderr, "[%s] %.*s\n", Label(type), static_cast<int>(message.size()), message.data());
    }
    // Listeners run from this copy with the mutex released, so one may add or remove listeners
    // without deadlocking. An entry removed meanwhile stays alive here and can still receive this
    // line.
    std::vector<std::shared_ptr<Entry>> snapshot;
    {
        std::lock_guard lock(g_mutex);
        snapshot = g_listeners;
    }
    if (snapshot.empty()) return;
    std::string msg(message), st(stack);
    bool onMain = World::Current().IsMainThread();
    for (auto& e : snapshot) {
        if (e->threaded || onMain) {
            e->fn(msg, st, type);
        } else {
            // Captures copies, since the caller's views may be gone when the posted call runs.
            World::Current().Post([e, msg, st, type] { e->fn(msg, st, type); });
        }
    }
}

static Logger::ListenerId Add(Logger::Listener fn, bool threaded) {
    auto id = g_nextId++;
    std::lock_guard lock(g_mutex);
    g_listeners.push_back(std::make_shared<Entry>(Entry{id, threaded, std::move(fn)}));
    return id;
}

Logger::ListenerId Logger::AddThreadedListener(Listener listener) {
    return Add(std::move(listener), true);
}
Logger::ListenerId Logger::AddListener(Listener listener) {
    return Add(std::move(listener), false);
}

void Logger::RemoveListener(ListenerId id) {
    std::lock_guard lock(g_mutex);
    std::erase_if(g_listeners, [id](const auto& e) { return e->id == id; });
}

void Logger::RemoveAllListeners() {
    std::lock_guard lock(g_mutex);
    g_listeners.clear();
}

}  // namespace engine
