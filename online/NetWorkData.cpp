/*
 * Turns a puzzle list reply into a page in which an unreadable entry keeps its position, while a
 * payload or list of the wrong shape throws.
 */
#include "online/NetWorkData.h"

#include "core/BrynLog.h"

void NetWorkData::NetPuzzleResponseData::FromJson(const nlohmann::json& json) {
    ResponseData::FromJson(json);
    auto it = json.find("payload");
    if (it == json.end() || it->is_null()) return;
    NetworkUtil::RequireObject(*it);
    Payload page;
    if (auto list = it->find("puzzles"); list != it->end() && !list->is_null()) {
        if (!list->is_array()) throw std::runtime_error("puzzles is not a list");
        for (const auto& item : *list) {
            try {
                page.puzzles.push_back(NetPuzzleData::FromJson(item));
            } catch (const std::exception& e) {
                // Nothing has been added for this entry yet, so the size is its zero-based
                // position.
                BrynLog::StaticLogError("NetWorkData", "puzzle {0} of the list left out: {1}",
                                        page.puzzles.size(), std::string(e.what()));
                NetPuzzleData invalid;
                invalid.Valid = false;
                page.puzzles.push_back(std::move(invalid));
            }
        }
    }
    // Assigned only once the whole page is read; a throw above leaves `payload` untouched.
    payload = std::move(page);
}
