#include "online/NetWorkData.h"

void NetWorkData::NetPuzzleResponseData::FromJson(const nlohmann::json& json) {
    ResponseData::FromJson(json);
    auto it = json.find("payload");
    if (it == json.end() || it->is_null()) return;
    NetworkUtil::RequireObject(*it);
    Payload page;
    if (auto list = it->find("puzzles"); list != it->end() && !list->is_null()) {
        if (!list->is_array()) throw std::runtime_error("puzzles is not a list");
        for (const auto& item : *list) page.puzzles.push_back(NetPuzzleData::FromJson(item));
    }
    payload = std::move(page);
}
