// puzzle/NetImgService.h: level pictures for the screens: requests answered from the cache or a download,
// the prefetch queue (one download at a time, a pause between them), clean-up of pictures of long-passed
// levels and a bounded window of decoded pictures. Main thread.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "core/BrynMonoSingleton.h"
#include "core/LevelData.h"
#include "puzzle/NetImgUtil.h"

class NetImgService : public BrynMonoSingleton<NetImgService> {
public:
    enum class RequestStatus : std::int32_t { UnRequest = 0, OnRequest = 1, Requested = 2 };
    struct NetImgItem {
        RequestStatus Status = RequestStatus::UnRequest;
        LevelData::ImageInfo ImageInfo;
        std::uint64_t Id = 0;
    };
    using TextureCallback = NetImgUtil::TextureCallback;

    // Creates the picture cache folder.
    void Init();
    void GetTexture(const LevelData::ImageInfo& imageInfo, TextureCallback callback);
    void GetTexture(const std::string& url, const std::string& name, const std::string& md5,
                    std::int32_t size, TextureCallback callback);
    void GetLocalLevelImg(std::int64_t levelIndex, TextureCallback callback);
    // Queues the pictures of the next `imageCount` normal levels (levelType 0), or of side level `sideIndex`
    // (dropping the cached picture of the side level before it).
    void DownloadImage(std::int32_t levelType, std::int32_t imageCount, std::int64_t sideIndex);
    // Deletes cached pictures of normal levels from `levelData.Index` down, keeping every 50th.
    void DeleteImage(const LevelData& levelData);
    void DeleteSideImage(const LevelData& levelData);
    // The window: a held picture of the level, or one fetched and kept.
    void GetTexture(const std::shared_ptr<LevelData>& levelData, TextureCallback callback);
    // Drops held pictures far from `centerIndex` (all below 0) and, beyond `_maxWindowCount`, the farthest.
    void RleaseTexture(std::int64_t centerIndex);

    const std::vector<NetImgItem>& Queue() const { return _netImgItemList; }
    std::size_t WindowCount() const { return _netTextureDic.size(); }
    bool WindowHolds(GEnum::LevelType type, std::int64_t index) const {
        return _netTextureDic.count({type, index}) > 0;
    }

private:
    using WindowKey = std::pair<GEnum::LevelType, std::int64_t>;
    void CheckItem();
    void GetTextureInNet(NetImgItem& item);
    void DeleteFilesAsync(std::vector<std::string> names);

    std::vector<NetImgItem> _netImgItemList;
    std::int32_t _onRequestCount = 0;
    std::int32_t _maxNetRequest = 1;
    float _requestInterval = 1.0f;
    // Keyed by list and index, so a side level never takes the slot of the normal level with its number.
    std::map<WindowKey, NetImgUtil::Picture> _netTextureDic;
    std::int32_t _retainCount = 2;
    std::vector<WindowKey> _deleteIndexList;
    std::int32_t _panelMenuNeedLevelIndex = 50;
    std::size_t _maxWindowCount = 24;
    std::uint64_t _nextItemId = 0;
};
