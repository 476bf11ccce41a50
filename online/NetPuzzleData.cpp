#include "online/NetPuzzleData.h"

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
    return puzzle;
}
