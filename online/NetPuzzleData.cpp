#include "online/NetPuzzleData.h"

#include "core/LevelData.h"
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

// Declared with the level record in core/, defined here beside the backend record it reads.
LevelData LevelDataExtension::ToLevelData(const NetPuzzleData& netData, std::int64_t index) {
    LevelData level;
    level.ID = netData.id;
    level.Index = index;
    level.ImageUrl = netData.data.resource;
    level.ImageMD5 = netData.data.md5;
    level.ImageSize = netData.data.size;
    level.LevelType = static_cast<GEnum::LevelType>(netData.data.levelType);
    level.FormType = static_cast<GEnum::FormType>(netData.data.formType);
    return level;
}
