#include "online/NetPuzzleData.h"

#include <stdexcept>

#include "online/NetworkUtil.h"

NetPuzzleData NetPuzzleData::FromJson(const nlohmann::json& json) {
    using R = NetworkUtil::ResponseData;
    NetworkUtil::RequireObject(json);
    NetPuzzleData puzzle;
    R::ReadField(json, "id", puzzle.id);
    R::ReadField(json, "name", puzzle.name);
    R::ReadField(json, "attr", puzzle.attr);
    if (auto it = json.find("data"); it != json.end() && !it->is_null()) {
        NetworkUtil::RequireObject(*it);
        R::ReadField(*it, "resource", puzzle.data.resource);
        R::ReadField(*it, "formType", puzzle.data.formType);
        R::ReadField(*it, "levelType", puzzle.data.levelType);
        R::ReadField(*it, "md5", puzzle.data.md5);
        R::ReadField(*it, "size", puzzle.data.size);
    }
    // The form and level types become enumerations of the level record.
    if (puzzle.data.formType < -1 || puzzle.data.formType > 4)
        throw std::runtime_error("formType " + std::to_string(puzzle.data.formType) + " is not a tile form");
    if (puzzle.data.levelType < 0 || puzzle.data.levelType > 2)
        throw std::runtime_error("levelType " + std::to_string(puzzle.data.levelType) +
                                 " is not a level type");
    return puzzle;
}
