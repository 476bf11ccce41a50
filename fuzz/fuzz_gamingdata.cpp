// The game-in-progress record: any text gives a record or none, and a record writes back to itself.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "puzzle/SaveData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto record = SaveData::FromJson(std::string(reinterpret_cast<const char*>(data), size));
    if (!record) return 0;
    auto again = SaveData::FromJson(record->ToJson());
    if (!again || again->ToJson() != record->ToJson()) std::abort();
    return 0;
}
