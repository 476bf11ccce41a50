// The save file's reader: any bytes load (or are set aside) and what loads writes back and loads the same.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/store/SaveFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string folder = [] {
        char pattern[] = "/tmp/quilbex-fuzz-save-XXXXXX";
        return std::string(mkdtemp(pattern));
    }();
    const std::string path = folder + "/quilbex.save";
    engine::SaveFile::WriteAtomically(path, std::string_view(reinterpret_cast<const char*>(data), size));
    std::string text;
    {
        engine::SaveFile file(path);
        if (!file.DamagedCopy().empty()) {
            ::unlink(file.DamagedCopy().c_str());
            return 0;
        }
        text = file.Serialize();
        if (!file.Set<std::int32_t>("fuzz", 1)) std::abort();
        if (!file.Delete("fuzz")) std::abort();
    }
    engine::SaveFile again(path);
    if (!again.DamagedCopy().empty() || again.Serialize() != text) std::abort();
    return 0;
}
