// tests/support/LogLines.h: every log line written while it lives, from any thread.
#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Log.h"

class LogLines {
public:
    // The listener shares the lines with this object: a worker thread's write already under way when the
    // test ends still lands in live memory.
    LogLines() {
        _id = engine::Logger::AddThreadedListener(
            [state = _state](const std::string& line, const std::string&, engine::LogType) {
                std::lock_guard lock(state->mutex);
                state->lines.push_back(line);
            });
    }
    ~LogLines() { engine::Logger::RemoveListener(_id); }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    std::vector<std::string> Lines() const {
        std::lock_guard lock(_state->mutex);
        return _state->lines;
    }
    // Lines containing `part`.
    std::vector<std::string> With(const std::string& part) const {
        std::lock_guard lock(_state->mutex);
        std::vector<std::string> out;
        for (const auto& l : _state->lines)
            if (l.find(part) != std::string::npos) out.push_back(l);
        return out;
    }
    bool Has(const std::string& part) const { return !With(part).empty(); }
    bool Any(const std::string& part) const { return Has(part); }
    void Clear() {
        std::lock_guard lock(_state->mutex);
        _state->lines.clear();
    }

private:
    struct State {
        std::mutex mutex;
        std::vector<std::string> lines;
    };
    std::shared_ptr<State> _state = std::make_shared<State>();
    engine::Logger::ListenerId _id = 0;
};
