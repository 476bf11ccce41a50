/*
 * Maps level records to their database table and keeps two values derived from the stored columns:
 * the picture descriptor and the finished flags. Both are built on first use and then cached, so
 * code that changes the source columns directly must mind the cache. DiffFinish carries a flag
 * change back into the column and the database.
 */
#include "core/LevelData.h"

#include <nlohmann/json.hpp>

#include "core/SqliteService.h"

// The caches are not columns; a new persisted field needs an entry here and a line in the copy
// constructor.
const engine::TableMapping<LevelData>& LevelData::Mapping() {
    using engine::IntColumn;
    using engine::TextColumn;
    static const engine::TableMapping<LevelData> mapping{
        "LevelData",
        {IntColumn("ID", "integer", &LevelData::ID, true), IntColumn("Index", "bigint", &LevelData::Index),
         IntColumn("SectionID", "integer", &LevelData::SectionID),
         IntColumn("LevelType", "integer", &LevelData::LevelType),
         IntColumn("FormType", "integer", &LevelData::FormType), TextColumn("ImageUrl", &LevelData::ImageUrl),
         TextColumn("ImageMD5", &LevelData::ImageMD5),
         IntColumn("ImageSize", "integer", &LevelData::ImageSize),
         TextColumn("SaveDataStr", &LevelData::SaveDataStr),
         TextColumn("StarStatusStr", &LevelData::StarStatusStr)}};
    return mapping;
}

// Leaves both caches out on purpose: copying the shared_ptr would make two records share one
// descriptor. The copy rebuilds them from its own columns.
LevelData::LevelData(const LevelData& other)
    : ID(other.ID),
      Index(other.Index),
      SectionID(other.SectionID),
      LevelType(other.LevelType),
      FormType(other.FormType),
      ImageUrl(other.ImageUrl),
      ImageMD5(other.ImageMD5),
      ImageSize(other.ImageSize),
      SaveDataStr(other.SaveDataStr),
      StarStatusStr(other.StarStatusStr) {}

LevelData& LevelData::operator=(const LevelData& other) {
    if (this != &other) {
        // The temporary has empty caches, so moving it in also drops the target's old descriptor
        // and flags.
        LevelData copy(other);
        *this = std::move(copy);
    }
    return *this;
}

// The reference lasts until RefreshImageInfo, which releases the descriptor.
const LevelData::ImageInfo& LevelData::GetImageInfo() {
    if (!_imageInfo) {
        _imageInfo = std::make_shared<ImageInfo>(
            ImageInfo{ImageUrl, ImageMD5, LevelDataExtension::Name(ImageMD5), ImageSize});
    }
    return *_imageInfo;
}

std::array<bool, 3>& LevelData::GetStarStatusList() {
    if (!_starStatus) {
        std::array<bool, 3> flags{false, false, false};
        if (StarStatusStr.size() > 1) {
            // With exceptions off, bad JSON yields a discarded value that is no array, and the
            // flags stay false.
            auto json = nlohmann::json::parse(StarStatusStr, nullptr, false);
            if (json.is_array()) {
                // Missing or non-boolean elements count as false and those past the third are
                // ignored.
                for (std::size_t i = 0; i < json.size() && i < flags.size(); ++i)
                    flags[i] = json[i].is_boolean() && json[i].get<bool>();
            }
        }
        _starStatus = flags;
    }
    return *_starStatus;
}

std::int32_t LevelData::GetStartCount() {
    const auto& flags = GetStarStatusList();
    // The highest finished difficulty decides, not the number of flags: Expert alone gives 3.
    if (flags[2]) return 3;
    if (flags[1]) return 2;
    if (flags[0]) return 1;
    return 0;
}

std::string LevelDataExtension::Name(const std::string& md5) {
    // 16 bytes are 128 bits, which take 22 characters of 6 bits, plus two of padding.
    if (md5.size() != 24 || md5[22] != '=' || md5[23] != '=') return {};
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::size_t i = 0; i < 22; ++i) {
        if (alphabet.find(md5[i]) == std::string::npos) return {};
    }
    // 16 bytes leave 4 spare bits in the last character: strict Base64 has them zero.
    if (alphabet.find(md5[21]) % 16 != 0) return {};
    std::string name = md5;
    // "#" is outside the Base64 alphabet, so different digests keep different names.
    for (auto& c : name)
        if (c == '/') c = '#';
    return name;
}

void LevelDataExtension::DiffFinish(LevelData& levelData, std::int32_t diffIndex) {
    auto& flags = levelData.GetStarStatusList();
    if (diffIndex < 0 || diffIndex >= static_cast<std::int32_t>(flags.size())) return;
    flags[static_cast<std::size_t>(diffIndex)] = true;
    // `flags` refers to the record's own cache, so the cache, the column text, such as
    // "[true,false,false]", and the row all agree afterwards.
    levelData.StarStatusStr = nlohmann::json(flags).dump();
    SqliteService::Instance().UpdateData(levelData);
}

std::map<std::int32_t, std::shared_ptr<LevelData>> LevelDataExtension::FindAllLevelData(
    const std::map<std::int64_t, std::shared_ptr<LevelData>>& dictionary,
    const std::function<bool(const LevelData&)>& match) {
    std::map<std::int32_t, std::shared_ptr<LevelData>> out;
    for (const auto& [key, value] : dictionary) {
        // The result shares the records with `dictionary`, so a change made through one shows in
        // the other.
        if (value && match(*value)) out.emplace(static_cast<std::int32_t>(key), value);
    }
    return out;
}

LevelData& LevelDataExtension::CopyValue(LevelData& origin, const LevelData& levelData) {
    origin.ID = levelData.ID;
    origin.ImageSize = levelData.ImageSize;
    origin.ImageUrl = levelData.ImageUrl;
    origin.ImageMD5 = levelData.ImageMD5;
    origin.FormType = levelData.FormType;
    // Without this a descriptor built earlier would still describe the old picture.
    origin.RefreshImageInfo();
    return origin;
}
