// View templates written for one test into a scratch data root, which the test uses instead of data/.
#pragma once
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class ScratchViews {
public:
    explicit ScratchViews(const char* tag) {
        _root = std::filesystem::temp_directory_path() /
                (std::string("quilbex_") + tag + "_" + std::to_string(::getpid()));
        std::filesystem::create_directories(_root / "views");
        setenv("QUILBEX_DATA_ROOT", _root.c_str(), 1);
    }
    ~ScratchViews() {
        unsetenv("QUILBEX_DATA_ROOT");
        std::error_code ec;
        std::filesystem::remove_all(_root, ec);
    }
    ScratchViews(const ScratchViews&) = delete;
    ScratchViews& operator=(const ScratchViews&) = delete;

    void Write(const std::string& name, const std::string& json) const {
        std::ofstream(_root / "views" / (name + ".json")) << json;
    }

private:
    std::filesystem::path _root;
};
