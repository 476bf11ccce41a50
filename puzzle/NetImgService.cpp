/*
 * Answers picture requests from the disk cache, the local image folder or the network, and fetches
 * pictures ahead of need. DownloadImage fills a queue that CheckItem sweeps; each finished
 * download schedules the next sweep, which keeps the queue moving. Decoded pictures stay in a
 * separate window in memory, filled by the GetTexture overload for a level and trimmed by
 * RleaseTexture around the level last asked for. Disk files are deleted on a worker, while the
 * queue and the window belong to the main thread.
 */
#include "puzzle/NetImgService.h"

#include <algorithm>
#include <filesystem>

#include "core/GameConfig.h"
#include "core/Loom.h"
#include "core/StatusUtil.h"
#include "engine/core/Handle.h"
#include "puzzle/LevelManager.h"

namespace fs = std::filesystem;

void NetImgService::Init() {
    std::error_code ec;
    // The error code form does not throw, and a folder that already exists is no error.
    fs::create_directories(GameConfig::ImageCachePath, ec);
}

void NetImgService::GetTexture(const LevelData::ImageInfo& imageInfo, TextureCallback callback) {
    GetTexture(imageInfo.Url, imageInfo.Name, imageInfo.MD5, imageInfo.Size, std::move(callback));
}

void NetImgService::GetTexture(const std::string& url, const std::string& name, const std::string& md5,
                               std::int32_t size, TextureCallback callback) {
    // A cached picture is answered before this call returns, a downloaded one later, so callers
    // must be ready for both.
    if (NetImgUtil::HaveLocalTexture(LevelData::ImageInfo{url, md5, name, size})) {
        NetImgUtil::GetTextureInLocalSyn(name, callback);
        return;
    }
    NetImgUtil::GetImageRequest(url, name, md5, size, std::move(callback));
}

void NetImgService::GetLocalLevelImg(std::int64_t levelIndex, TextureCallback callback) {
    NetImgUtil::GetTextureInLocalAsyn(levelIndex, std::move(callback));
}

void NetImgService::DownloadImage(std::int32_t levelType, std::int32_t imageCount, std::int64_t sideIndex) {
    auto& catalogue = LevelManager::Instance();
    std::vector<std::shared_ptr<LevelData>> wanted;
    if (levelType != 0) {
        const auto& side = catalogue.SideLevelDataDic();
        if (auto it = side.find(sideIndex); it != side.end()) wanted.push_back(it->second);
        // Moving on to a side level drops the cached picture of the one before it, if that level
        // is in the list.
        if (auto it = side.find(sideIndex - 1); it != side.end()) DeleteSideImage(*it->second);
    } else {
        const auto& normal = catalogue.NormalLevelDataDic();
        std::int64_t current = StatusUtil::CurrentNormalLevelIndex();
        // The range stops at the end of the list. With current level 10, a count of 5 and 14
        // levels held, `last` is 13 and levels 11, 12 and 13 are wanted.
        std::int64_t last =
            std::min<std::int64_t>(current + imageCount, static_cast<std::int64_t>(normal.size()) - 1);
        for (std::int64_t i = current + 1; i <= last; ++i) {
            if (auto it = normal.find(i); it != normal.end()) wanted.push_back(it->second);
        }
    }
    for (const auto& level : wanted) {
        const auto& info = level->GetImageInfo();
        // A picture already queued and not finished is not queued twice.
        bool queued =
            std::any_of(_netImgItemList.begin(), _netImgItemList.end(), [&](const NetImgItem& item) {
                return item.ImageInfo.Name == info.Name && item.ImageInfo.Url == info.Url;
            });
        if (!queued) _netImgItemList.push_back({RequestStatus::UnRequest, info, ++_nextItemId});
    }
    CheckItem();
}

// Removes entries whose file is in the cache and starts waiting ones while a request slot is free.
// A Requested entry stays until its file appears, because the cache is written on a worker;
// meanwhile its status prevents a second download.
void NetImgService::CheckItem() {
    for (auto it = _netImgItemList.begin(); it != _netImgItemList.end();) {
        if (NetImgUtil::HaveLocalTexture(it->ImageInfo)) {
            it = _netImgItemList.erase(it);
            continue;
        }
        if (_onRequestCount < _maxNetRequest && it->Status == RequestStatus::UnRequest) GetTextureInNet(*it);
        ++it;
    }
}

void NetImgService::GetTextureInNet(NetImgItem& item) {
    ++_onRequestCount;
    item.Status = RequestStatus::OnRequest;
    engine::Handle<NetImgService> self(this);
    // The entry is found again by its id, since the vector moves its elements as it grows or
    // shrinks and a reference would not survive until the answer. The handle likewise tells
    // whether the service still exists.
    std::uint64_t id = item.Id;
    NetImgUtil::GetImageRequest(item.ImageInfo, [self, id](NetImgUtil::Picture picture) {
        NetImgService* service = self.Get();
        if (!service) return;
        auto& list = service->_netImgItemList;
        auto it = std::find_if(list.begin(), list.end(), [id](const NetImgItem& i) { return i.Id == id; });
        if (it != list.end()) {
            // A failed (or uncacheable) entry leaves the queue, so a later prefetch of the same level asks
            // again.
            if (picture && !NetImgUtil::CachePath(it->ImageInfo.Name).empty()) {
                it->Status = RequestStatus::Requested;
            } else {
                list.erase(it);
            }
        }
        picture.reset();  // only the cache file is wanted
        // The slot is given back even if the entry has left the queue; otherwise the count would
        // stay at its limit and no download would start again. The next sweep follows after the
        // pause.
        --service->_onRequestCount;
        service->Delay(service->_requestInterval, [self] {
            if (auto* s = self.Get()) s->CheckItem();
        });
    });
}

void NetImgService::DeleteFilesAsync(std::vector<std::string> names) {
    if (names.empty()) return;
    // The names are taken here on the main thread; the worker only touches files.
    Loom::RunAsync([names = std::move(names)] {
        for (const auto& name : names) {
            std::string path = NetImgUtil::CachePath(name);
            std::error_code ec;
            // CachePath gives an empty path for a name it does not accept, and such a name is
            // skipped. A missing file is no error.
            if (!path.empty()) fs::remove(path, ec);
        }
    });
}

void NetImgService::DeleteImage(const LevelData& levelData) {
    const auto& normal = LevelManager::Instance().NormalLevelDataDic();
    std::vector<std::string> names;
    for (std::int64_t k = levelData.Index; k >= 0; --k) {
        // Multiples of 50 are kept. Starting at level 120, the pictures of 120 to 101, 99 to 51
        // and 49 to 1 go, while 100, 50 and 0 stay.
        if (k % _panelMenuNeedLevelIndex == 0) continue;
        if (auto it = normal.find(k); it != normal.end()) {
            const auto& name = it->second->GetImageInfo().Name;
            if (!name.empty()) names.push_back(name);
        }
    }
    DeleteFilesAsync(std::move(names));
}

void NetImgService::DeleteSideImage(const LevelData& levelData) {
    const auto& side = LevelManager::Instance().SideLevelDataDic();
    if (auto it = side.find(levelData.Index); it != side.end()) {
        const auto& name = it->second->GetImageInfo().Name;
        if (!name.empty()) DeleteFilesAsync({name});
    }
}

// Looks in the window first, then fetches. A null level is answered with a null picture, so the
// callback still runs.
void NetImgService::GetTexture(const std::shared_ptr<LevelData>& levelData, TextureCallback callback) {
    if (!levelData) {
        if (callback) callback(nullptr);
        return;
    }
    WindowKey key{levelData->LevelType, levelData->Index};
    if (auto it = _netTextureDic.find(key); it != _netTextureDic.end()) {
        // The pointer is copied before the trim, which can erase entries and so invalidate `it`; a
        // negative index even clears the map.
        auto picture = it->second;
        RleaseTexture(levelData->Index);
        if (callback) callback(std::move(picture));
        return;
    }
    engine::Handle<NetImgService> self(this);
    auto keep = [self, key, callback = std::move(callback)](NetImgUtil::Picture picture) {
        if (auto* s = self.Get()) {
            // A failed fetch is not stored, so the next request tries again. If two fetches of one
            // level overlap, emplace keeps the picture that came first.
            if (picture) s->_netTextureDic.emplace(key, picture);
            s->RleaseTexture(key.second);
        }
        // The caller gets its answer even when the service is gone; then the picture is just not
        // kept.
        if (callback) callback(std::move(picture));
    };
    const auto& info = levelData->GetImageInfo();
    if (levelData->LevelType == GEnum::LevelType::Normal && !NetImgUtil::HaveLocalTexture(info) &&
        levelData->Index < GameConfig::LocalImageCount && levelData->Index >= 0) {
        GetLocalLevelImg(levelData->Index, std::move(keep));
    } else {
        GetTexture(info, std::move(keep));
    }
}

void NetImgService::RleaseTexture(std::int64_t centerIndex) {
    if (centerIndex < 0) {
        _netTextureDic.clear();
        return;
    }
    // The reach is 2 * 50 = 100 levels, so a centre of 300 keeps 200 to 400. Normal and side
    // levels are measured by index alone.
    std::int64_t reach = static_cast<std::int64_t>(_retainCount) * _panelMenuNeedLevelIndex;
    auto distance = [centerIndex](const WindowKey& k) {
        return k.second > centerIndex ? k.second - centerIndex : centerIndex - k.second;
    };
    _deleteIndexList.clear();
    // Keys are collected first and erased afterwards, since erasing inside this loop would
    // invalidate its iterator.
    for (const auto& [key, picture] : _netTextureDic) {
        if (distance(key) > reach) _deleteIndexList.push_back(key);
    }
    for (const auto& key : _deleteIndexList) _netTextureDic.erase(key);
    if (_netTextureDic.size() <= _maxWindowCount) return;
    // Still too many decoded pictures: the farthest from the centre go first.
    _deleteIndexList.clear();
    for (const auto& entry : _netTextureDic) _deleteIndexList.push_back(entry.first);
    std::stable_sort(_deleteIndexList.begin(), _deleteIndexList.end(),
                     [&](const WindowKey& a, const WindowKey& b) { return distance(a) > distance(b); });
    // With 26 pictures left and a limit of 24, the two farthest go. The key list covers the whole
    // map, so `i` cannot run past its end.
    for (std::size_t i = 0; _netTextureDic.size() > _maxWindowCount; ++i)
        _netTextureDic.erase(_deleteIndexList[i]);
}
