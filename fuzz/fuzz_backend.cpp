// Backend replies: any body gives a record or the reader's one exception, never a wrapped number.
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <nlohmann/json.hpp>

#include "online/NetInfoUtil.h"
#include "online/NetWorkData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // With exceptions turned off in the fourth argument, malformed text comes back as a discarded
    // value, so only well-formed JSON reaches the readers.
    auto json = nlohmann::json::parse(data, data + size, nullptr, false);
    if (json.is_discarded()) return 0;
    try {
        NetWorkData::NetPuzzleResponseData page;
        page.FromJson(json);
        // A record without a payload has nothing to check. An abort here is no exception, so the
        // catch below cannot hide it.
        if (page.payload)
            for (const auto& p : page.payload->puzzles)
                if (p.Valid && (p.data.formType < -1 || p.data.formType > 4 || p.data.levelType < 0 ||
                                p.data.levelType > 2))
                    std::abort();
    } catch (const std::exception&) {
    }
    // A separate try lets the token reader see the same JSON even when the page reader threw.
    try {
        NetInfoUtil::GetTokenResponseData token;
        token.FromJson(json);
    } catch (const std::exception&) {
    }
    return 0;
}
