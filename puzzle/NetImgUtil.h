// puzzle/NetImgUtil.h: the file, check and decode steps of level pictures: the picture cache, the shipped
// pictures and checked downloads.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/LevelData.h"
#include "engine/gfx/Texture.h"

class NetImgUtil {
public:
    using Picture = std::shared_ptr<engine::Texture>;
    using TextureCallback = std::function<void(Picture)>;

    // The largest picture body read (bytes); a record's own size, when given, caps it further.
    static std::size_t& MaxImageBytes();

    // The cache file of `name`; empty when `name` is not a cache name made by LevelDataExtension::Name.
    static std::string CachePath(const std::string& name);
    // A cached file exists under the descriptor's name and, when the record gives a size, has that size.
    static bool HaveLocalTexture(const LevelData::ImageInfo& imageInfo);
    static bool HaveLocalTexture(const std::string& name);

    // Reads the cached file now and calls back before returning (none when missing or empty).
    static void GetTextureInLocalSyn(const std::string& name, const TextureCallback& callback);
    // The picture shipped for normal level `levelIndex` (0 to 19), read off the main thread, decoded and
    // handed back on it.
    static void GetTextureInLocalAsyn(std::int64_t levelIndex, TextureCallback callback);
    // Downloads, checks, caches and decodes; the callback runs on the main thread.
    static void GetImageRequest(const LevelData::ImageInfo& imageInfo, TextureCallback callback);
    static void GetImageRequest(const std::string& url, const std::string& name, const std::string& md5,
                                std::int32_t size, TextureCallback callback);

    static Picture ImgBytesToTextureWithCheck(const std::optional<std::string>& md5, std::int32_t size,
                                              const std::vector<std::uint8_t>& bytes);
    static Picture ImgBytesToTexture(const std::vector<std::uint8_t>& bytes);
    static std::string ImageMD5(const std::vector<std::uint8_t>& bytes);
    static bool TextureIntact(const Picture& texture);

    NetImgUtil() = delete;
};
