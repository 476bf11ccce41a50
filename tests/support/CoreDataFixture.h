// Fixtures of the core-data tests: a fresh persistent folder per test, the encrypted-file credential store,
// the system clock and zone restored, and the error lines of the test collected.
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "WorldTest.h"
#include "core/RandomSource.h"
#include "core/StatusUtil.h"
#include "core/TimeTool.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "platform/credentials/EncryptedFileStore.h"

class ErrorLines {
public:
    ErrorLines() {
        _id = engine::Logger::AddThreadedListener(
            [this](const std::string& m, const std::string&, engine::LogType t) {
                if (t != engine::LogType::Error) return;
                std::lock_guard lock(_mutex);
                _lines.push_back(m);
            });
    }
    ~ErrorLines() { engine::Logger::RemoveListener(_id); }
    bool Any(const std::string& part) {
        std::lock_guard lock(_mutex);
        for (const auto& l : _lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::string All() {
        std::lock_guard lock(_mutex);
        std::string all;
        for (const auto& l : _lines) all += l + "\n";
        return all;
    }

private:
    engine::Logger::ListenerId _id;
    std::mutex _mutex;
    std::vector<std::string> _lines;
};

// A zone that changes offset at given moments (daylight saving without the system's zone database).
class TransitionZone : public TimeZone {
public:
    struct Change {
        double from;  // seconds since 1970 UTC
        int offsetMinutes;
    };
    TransitionZone(int initialOffset, std::vector<Change> changes)
        : _initial(initialOffset), _changes(std::move(changes)) {}
    int OffsetMinutesAt(double t) const override {
        int offset = _initial;
        for (const auto& c : _changes)
            if (t >= c.from) offset = c.offsetMinutes;
        return offset;
    }

private:
    int _initial;
    std::vector<Change> _changes;
};

class StatusTest : public WorldTest {
protected:
    StatusTest() {
        engine::Paths::SetPersistentDataPath(folder.Path());
        StatusUtil::SetCredentialStoreFactory(
            [](const std::string& f) { return std::make_unique<platform::EncryptedFileStore>(f); });
        TimeTool::ResetClockAndZone();
        RandomSource::ResetForTests();
    }
    ~StatusTest() override {
        TimeTool::ResetClockAndZone();
        RandomSource::ResetForTests();
    }
    // A new run: the cache is dropped and the file read again at the next access.
    void Restart() { SingletonRegistry::ResetAll(); }
    std::string SaveFilePath() const { return folder / engine::SaveFile::DefaultFileName; }
    std::string ReadFile(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    TempFolder folder;
    ErrorLines errors;
};
