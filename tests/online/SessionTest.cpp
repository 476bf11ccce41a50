// The backend session and the puzzle lists against the local backend.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <filesystem>

#include "DevServerProcess.h"
#include "NetWait.h"
#include "WorldTest.h"
#include "core/StatusUtil.h"
#include "engine/core/Paths.h"
#include "online/NetInfoService.h"
#include "online/NetworkRequest.h"
#include "platform/credentials/EncryptedFileStore.h"

namespace {

using Page = std::shared_ptr<NetWorkData::NetPuzzleResponseData>;

// An MD5 digest has 16 bytes, which Base64 turns into 24 characters, the last two being padding.
// The result is compared with the md5 field of the puzzle records.
std::string Base64Md5(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &n, EVP_md5(), nullptr);
    // EVP_EncodeBlock also writes a closing zero byte, so 25 bytes are used here. Its return value
    // leaves that byte out, which makes it the right length for the string.
    unsigned char out[64];
    int len = EVP_EncodeBlock(out, digest, static_cast<int>(n));
    return std::string(reinterpret_cast<char*>(out), len);
}

class NetSession : public WorldTest {
protected:
    NetSession() {
        _dir = std::filesystem::temp_directory_path() / ("quilbex-net-" + std::to_string(::getpid()));
        // Clears what an earlier run with the same process id may have left, so a stored token
        // cannot make the first call skip registration.
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
        // The data path and the store factory are set before a test makes its first request,
        // because that request leads to a token being stored.
        engine::Paths::SetPersistentDataPath(_dir.string());
        StatusUtil::SetCredentialStoreFactory(
            [](const std::string& folder) { return std::make_unique<platform::EncryptedFileStore>(folder); });
        NetworkUtil::DomainName() = dev.Base();
        // Keeps a request that gets no reply from holding up the test for long. The setting is
        // global, so the destructor puts 10 back.
        NetworkUtil::DefaultTimeOut() = 3;
        Loom::Initialize();
        // The old value is copied into a string before setenv replaces it, as the pointer from
        // getenv may not outlive the change. The German locale set next is where the country
        // header "DE" comes from.
        if (const char* all = std::getenv("LC_ALL")) _savedLocale = all;
        ::setenv("LC_ALL", "de_DE.UTF-8", 1);
    }
    ~NetSession() override {
        // An empty optional means the variable was not set at all. It is then removed again, since
        // setting it to an empty text would be a different state for later tests.
        if (_savedLocale) {
            ::setenv("LC_ALL", _savedLocale->c_str(), 1);
        } else {
            ::unsetenv("LC_ALL");
        }
        NetworkUtil::DefaultTimeOut() = 10;
        // The reset comes before the folder is deleted, so objects that may still use the store
        // are dropped while their files exist.
        ResetAll();
        std::filesystem::remove_all(_dir);
    }

    void Pump() { Step(1.0 / 60); }

    // Makes the asynchronous request look like a plain call by stepping frames until the callback
    // arrives. A null result can mean that no callback came, which also records a failure, or that
    // the request was answered with a null page, which is how failed requests are seen.
    Page RequestPage(int listType, std::int64_t start, int count) {
        Catch<Page> got;
        NetworkRequest::RequestLevelData(listType, start, count, got.Callback());
        auto page = got.WaitPumping([this] { Pump(); });
        EXPECT_TRUE(page.has_value()) << "no callback";
        return page.value_or(nullptr);
    }

    // Counts from the server's own log, so failed attempts are included.
    int Registrations() {
        int n = 0;
        for (const auto& e : dev.Log()) n += e["path"] == "/api/user/register" ? 1 : 0;
        return n;
    }

    // As a member it is built before the constructor body runs, which is why dev.Base() can be
    // used there.
    DevServerProcess dev;
    std::filesystem::path _dir;
    std::optional<std::string> _savedLocale;
};

TEST_F(NetSession, FirstCallRegistersThenEveryCallCarriesTheSessionHeaders) {
    ASSERT_TRUE(RequestPage(0, 0, 1));
    std::string token = NetInfoService::Instance().LocalAccountToken();
    EXPECT_FALSE(token.empty());
    ASSERT_TRUE(RequestPage(1, 0, 1));
    EXPECT_EQ(NetInfoService::Instance().LocalAccountToken(), token);

    auto log = dev.Log();
    // One registration and two list requests. A second registration would make four entries, so
    // the size also shows that the token was reused.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0]["path"], "/api/user/register");
    EXPECT_EQ(log[0]["client"], "android/1.0.0");
    // The registration goes out before there is a session, so it carries neither the session nor
    // the country header, only the client one.
    EXPECT_FALSE(log[0]["session"]);
    EXPECT_FALSE(log[0]["country"]);
    for (int i : {1, 2}) {
        EXPECT_TRUE(log[i]["session"]) << log[i];
        EXPECT_TRUE(log[i]["country"]) << log[i];
        EXPECT_EQ(log[i]["client"], "android/1.0.0");
    }
}

TEST_F(NetSession, ConcurrentFirstCallsShareOneRegistrationAndToken) {
    // Held by pointer so that growth of the vector moves the pointers and not the Catch objects
    // whose callbacks have already been handed out.
    std::vector<std::unique_ptr<Catch<std::string>>> tokens;
    for (int i = 0; i < 3; ++i) {
        tokens.push_back(std::make_unique<Catch<std::string>>());
        NetInfoService::Instance().GetLocalAccountToken(tokens.back()->Callback());
    }
    Catch<Page> a, b;
    // All five requests are made before the first Pump, so they meet while no token exists yet.
    NetworkRequest::RequestLevelData(0, 0, 1, a.Callback());
    NetworkRequest::RequestLevelData(1, 0, 1, b.Callback());
    auto pa = a.WaitPumping([this] { Pump(); });
    auto pb = b.WaitPumping([this] { Pump(); });
    // The first test is whether the callback came, the second whether the page it delivered is not
    // null.
    ASSERT_TRUE(pa && *pa);
    ASSERT_TRUE(pb && *pb);
    std::string stored = NetInfoService::Instance().LocalAccountToken();
    for (auto& t : tokens) EXPECT_EQ(t->WaitPumping([this] { Pump(); }), stored);
    EXPECT_EQ(Registrations(), 1);
}

TEST_F(NetSession, FailedRegistrationStillAnswersWithAnEmptyToken) {
    // Fails one registration only: a script answers a single request, so the retry further down
    // reaches the normal reply.
    dev.Script({{"path", "/api/user/register"}, {"status", 500}});
    Catch<NetworkUtil::HeaderMap> headers;
    NetInfoService::Instance().GetRequestHeaderAsyn(headers.Callback());
    auto h = headers.WaitPumping([this] { Pump(); });
    ASSERT_TRUE(h);
    // at() throws for a key that is absent, so this shows the header is still present with an
    // empty value.
    EXPECT_EQ(h->at("X-ZKM-SESSION-TOKEN"), "");
    EXPECT_EQ(h->at("X-CLIENT"), "android/1.0.0");
    EXPECT_EQ(h->at("X-COUNTRY"), "DE");
    EXPECT_EQ(NetInfoService::Instance().LocalAccountToken(), "");
    // The next call tries again.
    ASSERT_TRUE(RequestPage(0, 0, 1));
    EXPECT_EQ(Registrations(), 2);
}

TEST_F(NetSession, PageIsParsedIntoRecordsFromTheOneBasedStart) {
    auto pictures = DevServerProcess::DefaultPictures();
    Page page = RequestPage(0, 1, 5);
    ASSERT_TRUE(page && page->payload);
    const auto& puzzles = page->payload->puzzles;
    // A start of 1 skips one record of the three, and asking for 5 yields just the 2 that remain.
    // Index k therefore belongs to id k + 2 and to pictures[k + 1].
    ASSERT_EQ(puzzles.size(), 2u);  // positions 2 and 3 of three
    for (std::size_t k = 0; k < puzzles.size(); ++k) {
        SCOPED_TRACE(k);
        const auto& bytes = pictures[k + 1].Bytes;
        EXPECT_EQ(puzzles[k].id, static_cast<int>(k + 2));
        EXPECT_EQ(puzzles[k].data.levelType, 0);
        EXPECT_EQ(puzzles[k].data.formType, -1);
        EXPECT_EQ(puzzles[k].data.size, static_cast<int>(bytes.size()));
        EXPECT_EQ(puzzles[k].data.md5, Base64Md5(bytes));
        EXPECT_FALSE(puzzles[k].name.empty());
    }
    auto side = RequestPage(1, 0, 1);
    ASSERT_TRUE(side && side->payload);
    ASSERT_EQ(side->payload->puzzles.size(), 1u);
    EXPECT_EQ(side->payload->puzzles[0].data.levelType, 2);
    EXPECT_EQ(side->payload->puzzles[0].data.md5, Base64Md5(pictures[0].Bytes));
}

TEST_F(NetSession, PictureOfARecordDownloadsWithItsSizeAndDigest) {
    Page page = RequestPage(0, 0, 1);
    ASSERT_TRUE(page && page->payload && !page->payload->puzzles.empty());
    const auto& data = page->payload->puzzles[0].data;
    using Bytes = std::optional<std::vector<std::uint8_t>>;
    Catch<Bytes> got;
    // The image request answers with two values while Catch takes one, so the callback is copied
    // into a lambda that passes on the bytes and ignores the rest.
    auto cb = got.Callback();
    NetworkUtil::SendGetImageRequest(data.resource, [cb](auto bytes, auto) { cb(std::move(bytes)); });
    auto bytes = got.Wait();
    ASSERT_TRUE(bytes && *bytes);
    std::string text((*bytes)->begin(), (*bytes)->end());
    EXPECT_EQ(static_cast<int>(text.size()), data.size);
    EXPECT_EQ(Base64Md5(text), data.md5);
}

TEST_F(NetSession, PagesWithoutRecordsOrWithoutAReply) {
    // Without this the first scripted case would have to register as well, and its short time-out
    // would cover more than the list request.
    ASSERT_TRUE(RequestPage(0, 0, 1));  // registered; the scripts below answer the list itself
    // Far below the scripted delay of 1500 ms, so that case has to end by time-out.
    NetworkUtil::DefaultTimeOut() = 0.3;
    struct Case {
        const char* label;
        nlohmann::json script;
        bool answered;
    } cases[] = {
        {"empty object", {{"status", 200}, {"body", "{}"}}, true},
        {"null payload", {{"status", 200}, {"body", R"({"payload":null})"}}, true},
        {"server error", {{"status", 500}, {"body", "{}"}}, false},
        {"slower than the time-out", {{"status", 200}, {"body", "{}"}, {"delayMs", 1500}}, false},
        {"not JSON", {{"status", 200}, {"body", "<html>"}}, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.label);
        c.script["path"] = "/api/puzzles/default";
        dev.Script(c.script);
        Page page = RequestPage(0, 0, 1);
        // A well-formed reply without a payload still gives a page, whereas a bad status, a
        // time-out or text that is not JSON gives null.
        EXPECT_EQ(page != nullptr, c.answered);
        if (page) {
            EXPECT_FALSE(page->payload.has_value());
        }
    }
    // Starting past the end is not a failure: the payload is there and its list is empty, unlike
    // the cases above where the payload itself is missing.
    Page beyond = RequestPage(0, 100, 5);
    ASSERT_TRUE(beyond && beyond->payload);
    EXPECT_TRUE(beyond->payload->puzzles.empty());
}

// The cut is at the first underscore, so "12_ab_c" gives "12" and not "12_ab". Without an
// underscore the whole token is the id, and "_x" gives an empty one.
TEST(NetInfoServiceUserId, IsTheTokenUpToItsFirstUnderscore) {
    struct Case {
        const char* token;
        const char* userId;
    } cases[] = {{"12_ab_c", "12"}, {"abc", "abc"}, {"", ""}, {"_x", ""}};
    auto dir = std::filesystem::temp_directory_path() / ("quilbex-uid-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    engine::Paths::SetPersistentDataPath(dir.string());
    StatusUtil::SetCredentialStoreFactory(
        [](const std::string& folder) { return std::make_unique<platform::EncryptedFileStore>(folder); });
    for (const auto& c : cases) {
        NetInfoService::Instance().LocalAccountToken(c.token);
        EXPECT_EQ(NetInfoService::Instance().GetUserId(), c.userId) << c.token;
    }
    // This test has no fixture, so it drops the singletons itself, and does so before removing the
    // folder their store was pointed at.
    SingletonRegistry::ResetAll();
    std::filesystem::remove_all(dir);
}

}  // namespace
