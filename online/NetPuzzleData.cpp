#include "online/NetPuzzleData.h"

#include "core/BrynLog.h"
#include "core/LevelData.h"
#include "online/NetworkUtil.h"

namespace {

// Fields the game never reads: an odd value is logged and dropped, so one bad label does not cost the page.
template <class V>
void ReadUnused(const nlohmann::json& json, const char* key, std::int32_t id, V& out) {
    try {
        NetworkUtil::ResponseData::ReadField(json, key, out);
    } catch (const nlohmann::json::exception& e) {
        out = V{};
        BrynLog::StaticLog("NetPuzzleData", "puzzle {0}: \"{1}\" ignored: {2}", id, std::string(key),
                           std::string(e.what()));
    }
}

}  // namespace

NetPuzzleData NetPuzzleData::FromJson(const nlohmann::json& json) {
    using R = NetworkUtil::ResponseData;
    NetworkUtil::RequireObject(json);
    NetPuzzleData puzzle;
    R::ReadField(json, "id", puzzle.id);
    ReadUnused(json, "name", puzzle.id, puzzle.name);
    ReadUnused(json, "attr", puzzle.id, puzzle.attr);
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
