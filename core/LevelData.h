// core/LevelData.h: one level of the catalogue and one row of the level database's table "LevelData".
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/GEnum.h"
#include "engine/store/ObjectMapper.h"

struct NetPuzzleData;

class LevelData {
public:
    // What the picture service needs to find, fetch and check a level's picture.
    struct ImageInfo {
        std::string Url;
        std::string MD5;
        std::string Name;  // cache file name; empty when the record has no usable digest
        std::int32_t Size = 0;
    };

    std::int32_t ID = 0;
    std::int64_t Index = 0;
    std::int32_t SectionID = 0;
    GEnum::LevelType LevelType = GEnum::LevelType::Normal;
    GEnum::FormType FormType = GEnum::FormType::Defalut;
    std::string ImageUrl;
    std::string ImageMD5;
    std::int32_t ImageSize = 0;
    std::string SaveDataStr;
    std::string StarStatusStr;

    static const engine::TableMapping<LevelData>& Mapping();

    // Built on first use from the picture fields and kept until RefreshImageInfo.
    const ImageInfo& GetImageInfo();
    void RefreshImageInfo() { _imageInfo.reset(); }
    // Finished flags of Normal, Hard, Expert: parsed from StarStatusStr on first use; three false flags
    // when the text is shorter than two characters or not a JSON array of booleans.
    std::array<bool, 3>& GetStarStatusList();
    // 3 with Expert finished, else 2 with Hard, else 1 with Normal, else 0.
    std::int32_t GetStartCount();

    // Copies keep their own descriptor and parsed flags.
    LevelData() = default;
    LevelData(const LevelData& other);
    LevelData& operator=(const LevelData& other);
    LevelData(LevelData&&) = default;
    LevelData& operator=(LevelData&&) = default;

private:
    std::shared_ptr<ImageInfo> _imageInfo;
    std::optional<std::array<bool, 3>> _starStatus;
};

class LevelDataExtension {
public:
    // The cache file name of a picture: a strict Base64 text of a 16-byte digest (24 characters, the last two
    // "==") with every "/" as "#". Anything else has no name, so nothing from outside can steer a path.
    static std::string Name(const std::string& md5);
    // A record from a backend puzzle at list position `index`; defined in online/, which owns that record.
    static LevelData ToLevelData(const NetPuzzleData& netData, std::int64_t index);
    // `origin` takes the id, picture fields and tile shape of `levelData` and drops its descriptor; its
    // position, type and per-difficulty columns stay.
    static LevelData& CopyValue(LevelData& origin, const LevelData& levelData);
    static bool Default(const LevelData* levelData) { return !levelData || levelData->ID == 0; }
    // Sets the finished flag of `diffIndex` (0 to 2), writes StarStatusStr and the row.
    static void DiffFinish(LevelData& levelData, std::int32_t diffIndex);
    static std::map<std::int32_t, std::shared_ptr<LevelData>> FindAllLevelData(
        const std::map<std::int64_t, std::shared_ptr<LevelData>>& dictionary,
        const std::function<bool(const LevelData&)>& match);

    LevelDataExtension() = delete;
};
