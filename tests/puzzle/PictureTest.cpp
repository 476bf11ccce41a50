// Level pictures: checked downloads from the local backend, the cache, prefetch, the window and the
// pictures shipped for the first twenty normal levels.
#include <gtest/gtest.h>

#include <fstream>

#include "CatalogueFixture.h"
#include "DevServerProcess.h"
#include "ScriptedServer.h"
#include "core/StatusUtil.h"
#include "engine/gfx/ImageCodec.h"
#include "puzzle/NetImgService.h"

namespace {

std::string Png(int w, int h) {
    std::vector<std::uint8_t> out;
    std::string error;
    engine::ImageCodec::EncodePng(engine::Bitmap(w, h, {10, 20, 30, 255}), out, error);
    return std::string(out.begin(), out.end());
}
std::string Jpeg(int w, int h) {
    std::vector<std::uint8_t> out;
    std::string error;
    engine::ImageCodec::EncodeJpeg(engine::Bitmap(w, h, {200, 20, 30, 255}), out, error);
    return std::string(out.begin(), out.end());
}
std::string Md5(const std::string& bytes) {
    return NetImgUtil::ImageMD5(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

// The server hands out the 4 by 3 picture as n1.png and the 5 by 2 one as n2.png, so a width of 4
// or a height of 2 shows which was fetched.
class Pictures : public CatalogueFixture {
protected:
    Pictures() : dev({{"01.png", Png(4, 3)}, {"02.png", Png(5, 2)}}) {
        // Encoded again here instead of read back from the server: the digests and sizes the tests
        // expect match only as long as the encoder gives equal bytes for equal pictures.
        bytes = Png(4, 3);
        LevelManager::Instance().Init();
        service = World().CreateObject("NetImgService")->AddComponent<NetImgService>();
        service->Init();
    }
    // The cap is a static handed out by reference; the row with a 16-byte cap would otherwise
    // affect later tests. 8u << 20 is 8388608 bytes.
    ~Pictures() override { NetImgUtil::MaxImageBytes() = 8u << 20; }

    std::string Url(const std::string& name = "n1.png") { return dev.Base() + "pictures/" + name; }
    // Two kinds of nothing are kept apart: an empty optional means the callback never came and
    // fails the test, a null picture inside it means the download was refused. Both come back as
    // null.
    NetImgUtil::Picture Get(const LevelData::ImageInfo& info) {
        Catch<NetImgUtil::Picture> got;
        service->GetTexture(info, got.Callback());
        auto picture = got.WaitPumping([this] { Pump(); });
        EXPECT_TRUE(picture.has_value()) << "no callback";
        Frames(3);
        return picture.value_or(nullptr);
    }
    // Counts requests at the server, so a picture served from the cache leaves the number as it
    // was.
    int Fetches(const std::string& name = "n1.png") {
        int n = 0;
        for (const auto& e : dev.Log()) n += e["path"] == "/pictures/" + name ? 1 : 0;
        return n;
    }
    std::vector<std::string> CacheFiles() {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(GameConfig::ImageCachePath))
            names.push_back(e.path().filename());
        return names;
    }
    // The file may appear later than the picture's callback, so it has to be waited for. The loop
    // looks for the file of bytes and gives up after 200 rounds without failing; the caller's next
    // check reports it.
    void WaitForCache(const std::string& name) {
        for (int i = 0; i < 200 && !NetImgUtil::HaveLocalTexture(LevelDataExtension::Name(Md5(bytes))); ++i) {
            Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        (void)name;
    }

    DevServerProcess dev;
    std::string bytes;
    NetImgService* service = nullptr;
};

TEST_F(Pictures, DownloadsAreCheckedAndOnlyGoodOnesCached) {
    std::string md5 = Md5(bytes);
    int size = static_cast<int>(bytes.size());
    struct Case {
        const char* name;
        // Text that is no MD5 digest is not compared, and neither is size 0. The rows with short
        // and 0 switch both checks off, so only the status or the cap can refuse them.
        std::string md5;
        int size;
        int status;  // 0: served as it is
        std::size_t cap;
        bool picture;
    } cases[] = {
        {"wrong size", md5, size - 1, 0, 8u << 20, false},
        {"wrong digest", Md5("other"), size, 0, 8u << 20, false},
        {"status 500", "short", 0, 500, 8u << 20, false},
        {"body over the cap", "short", 0, 0, 16, false},
        {"digest text like a path is never a file name", "../x", size, 0, 8u << 20, true},
        {"size 0 is not compared", md5, 0, 0, 8u << 20, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set for each row, since the 16-byte row would otherwise refuse the good pictures after
        // it.
        NetImgUtil::MaxImageBytes() = c.cap;
        // A failing page that is itself a good picture: only the status can refuse it.
        ScriptedServer failing;
        failing.Script("/p.png", {c.status, bytes, 0, "image/png"});
        std::string url = c.status ? failing.Base() + "p.png" : Url();
        auto picture = Get({url, c.md5, LevelDataExtension::Name(c.md5), c.size});
        EXPECT_EQ(picture != nullptr, c.picture);
        if (picture) {
            EXPECT_EQ(picture->Width(), 4);
        } else {
            // The refused cases come first: nothing good has been cached yet, and nothing refused may be.
            EXPECT_TRUE(CacheFiles().empty());
        }
    }
    // Joined to the cache folder as it stands, the digest ../x would write one level above it.
    EXPECT_FALSE(std::filesystem::exists(GameConfig::ImageCachePath + "/../x"));
    EXPECT_FALSE(std::filesystem::exists(GameConfig::BaseDataPath + "x"));
}

TEST_F(Pictures, GoodDownloadIsCachedAndServedFromTheCacheUntilItsSizeNoLongerMatches) {
    LevelData::ImageInfo info{Url(), Md5(bytes), LevelDataExtension::Name(Md5(bytes)),
                              static_cast<int>(bytes.size())};
    ASSERT_TRUE(Get(info));
    WaitForCache(info.Name);
    EXPECT_EQ(CacheFiles(), std::vector<std::string>{info.Name});
    EXPECT_TRUE(Get(info));
    EXPECT_EQ(Fetches(), 1);

    // Three bytes under the right name: the size no longer matches, so the cached file is passed
    // over and a second request goes out.
    std::ofstream(GameConfig::ImageCachePath + "/" + info.Name, std::ios::binary | std::ios::trunc) << "cut";
    EXPECT_TRUE(Get(info));
    EXPECT_EQ(Fetches(), 2);
}

TEST_F(Pictures, FailedPrefetchCanBeRequestedAgain) {
    auto page = std::make_shared<const std::vector<NetPuzzleData>>(
        std::vector<NetPuzzleData>{Puzzle(501, Url(), Md5(bytes), static_cast<int>(bytes.size()))});
    Catch<bool> merged;
    LevelManager::Instance().MergePage(0, 20, page, merged.Callback());
    ASSERT_EQ(merged.WaitPumping([this] { Pump(); }), true);
    // Level 20, merged above, is the one after the current level and the only later one in the
    // catalogue, so exactly one picture is queued.
    StatusUtil::CurrentNormalLevelIndex(19);

    // The scripted answer serves one request; the next one gets the real picture again.
    dev.Script({{"path", "/pictures/n1.png"}, {"status", 500}, {"body", "no"}});
    service->DownloadImage(0, 5, 0);
    ASSERT_EQ(service->Queue().size(), 1u);
    for (int i = 0; i < 300 && !service->Queue().empty(); ++i) {
        Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // A failed picture leaves the queue but is not remembered as done: the second call queues it
    // again.
    EXPECT_TRUE(service->Queue().empty());
    EXPECT_EQ(Fetches(), 1);

    Step(1.1);
    service->DownloadImage(0, 5, 0);
    ASSERT_EQ(service->Queue().size(), 1u);
    WaitForCache("");
    EXPECT_EQ(Fetches(), 2);
    Step(1.1);
    EXPECT_TRUE(service->Queue().empty());
}

TEST_F(Pictures, ShippedPictureServesTheFirstTwentyNormalLevelsOnly) {
    std::filesystem::path shipped = _dir / "LocalLevelImg";
    std::filesystem::create_directories(shipped);
    GameConfig::ImageLocalPath = shipped.string();
    // Files are numbered from 1 and levels from 0. The height 8 + n names the file: level 0 reads
    // 1.jpg with 9 rows, level 19 reads 20.jpg with 28.
    for (int n : {1, 20})
        std::ofstream(shipped / (std::to_string(n) + ".jpg"), std::ios::binary) << Jpeg(6, 8 + n);

    auto level = [](GEnum::LevelType type, std::int64_t index, const std::string& url) {
        auto l = std::make_shared<LevelData>();
        l->LevelType = type;
        l->Index = index;
        l->ImageUrl = url;
        return l;
    };
    struct Case {
        const char* name;
        std::shared_ptr<LevelData> level;
        int height;  // 0: none
    } cases[] = {
        {"normal 0", level(GEnum::LevelType::Normal, 0, ""), 9},
        {"normal 19", level(GEnum::LevelType::Normal, 19, ""), 28},
        {"normal 20 downloads", level(GEnum::LevelType::Normal, 20, Url("n2.png")), 2},
        {"side 0 downloads", level(GEnum::LevelType::Side, 0, Url("n2.png")), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Catch<NetImgUtil::Picture> got;
        service->GetTexture(c.level, got.Callback());
        auto picture = got.WaitPumping([this] { Pump(); });
        ASSERT_TRUE(picture && *picture);
        EXPECT_EQ((*picture)->Height(), c.height);
    }
    // Normal 0 and side 0 hold their own slots.
    EXPECT_TRUE(service->WindowHolds(GEnum::LevelType::Normal, 0));
    EXPECT_TRUE(service->WindowHolds(GEnum::LevelType::Side, 0));
}

TEST_F(Pictures, WindowDropsFarPicturesAndStaysBounded) {
    std::filesystem::path shipped = _dir / "LocalLevelImg";
    std::filesystem::create_directories(shipped);
    GameConfig::ImageLocalPath = shipped.string();
    for (int n = 1; n <= 20; ++n)
        std::ofstream(shipped / (std::to_string(n) + ".jpg"), std::ios::binary) << Jpeg(2, 2);
    // Forty pictures pass through, twenty of each list, and 24 stay. The first normal one has gone
    // and the last is held.
    for (int i = 0; i < 20; ++i) {
        for (auto type : {GEnum::LevelType::Normal, GEnum::LevelType::Side}) {
            auto l = std::make_shared<LevelData>();
            l->LevelType = type;
            l->Index = i;
            l->ImageUrl = Url("n2.png");
            Catch<NetImgUtil::Picture> got;
            service->GetTexture(l, got.Callback());
            ASSERT_TRUE(got.WaitPumping([this] { Pump(); }));
        }
    }
    EXPECT_EQ(service->WindowCount(), 24u);
    EXPECT_TRUE(service->WindowHolds(GEnum::LevelType::Normal, 19));
    EXPECT_FALSE(service->WindowHolds(GEnum::LevelType::Normal, 0));
    // Pictures up to 100 levels away stay: in the normal list 118 - 18 = 100 is kept and 118 - 17
    // = 101 is dropped.
    service->RleaseTexture(118);
    EXPECT_TRUE(service->WindowHolds(GEnum::LevelType::Normal, 18));
    EXPECT_TRUE(service->WindowHolds(GEnum::LevelType::Side, 18));
    EXPECT_FALSE(service->WindowHolds(GEnum::LevelType::Normal, 17));
    // By distance 18 and 19 would be close to -1, so this value clears the window instead of
    // moving it.
    service->RleaseTexture(-1);
    EXPECT_EQ(service->WindowCount(), 0u);
}

}  // namespace

namespace {

TEST_F(Pictures, ShippedDataHoldsAPictureForEachOfTheFirstTwentyNormalLevels) {
    for (std::int64_t i = 0; i < 20; ++i) {
        Catch<NetImgUtil::Picture> got;
        // Reads the picture folder as configured: unlike the two tests above, nothing here points
        // ImageLocalPath elsewhere.
        service->GetLocalLevelImg(i, got.Callback());
        auto picture = got.WaitPumping([this] { Pump(); });
        ASSERT_TRUE(picture && *picture) << i;
        EXPECT_EQ((*picture)->Width(), 975) << i;
        EXPECT_EQ((*picture)->Height(), 1300) << i;
    }
}

}  // namespace
