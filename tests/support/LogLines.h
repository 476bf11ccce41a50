// tests/support/LogLines.h: every log line written while it lives, from any thread.
#pragma once
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Log.h"

class LogLines {
public:
    LogLines() {
        _id = engine::Logger::AddThreadedListener(
            [this](const std::string& line, const std::string&, engine::LogType) {
                std::lock_guard lock(_mutex);
                _lines.push_back(line);
            });
    }
    ~LogLines() { engine::Logger::RemoveListener(_id); }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    std::vector<std::string> Lines() const {
        std::lock_guard lock(_mutex);
        return _lines;
    }
    // Lines containing `part`.
    std::vector<std::string> With(const std::string& part) const {
        std::lock_guard lock(_mutex);
        std::vector<std::string> out;
        for (const auto& l : _lines)
            if (l.find(part) != std::string::npos) out.push_back(l);
        return out;
    }
    bool Has(const std::string& part) const { return !With(part).empty(); }
    bool Any(const std::string& part) const { return Has(part); }
    void Clear() {
        std::lock_guard lock(_mutex);
        _lines.clear();
    }

private:
    mutable std::mutex _mutex;
    std::vector<std::string> _lines;
    engine::Logger::ListenerId _id = 0;
};
