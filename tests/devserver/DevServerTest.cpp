// The local backend's own checks: sessions, signatures, picture records, uploads and scripted answers.
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "DevServerProcess.h"

namespace {

using nlohmann::json;

// Drives the local backend over HTTP and compares status codes and bodies. Each test has its own
// fixture and with it its own DevServerProcess and client; tests that need a session call Register
// for a token and send it through the Session headers. Digest produces MD5 in the two forms the
// server works with: base64 in picture records, hex in request signatures. Status turns a lost
// connection into -1, so it shows up as a plain mismatch instead of a null dereference.
std::string Digest(const std::string& bytes, bool base64) {
    // The buffer fits the largest EVP digest; MD5 fills 16 bytes of it and n receives that length.
    unsigned char d[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(bytes.data(), bytes.size(), d, &n, EVP_md5(), nullptr);
    if (base64) {
        // Sixteen bytes encode to 24 characters, and EVP_EncodeBlock adds a terminating NUL that
        // len does not count, so 64 bytes are ample.
        unsigned char out[64];
        int len = EVP_EncodeBlock(out, d, static_cast<int>(n));
        return std::string(reinterpret_cast<char*>(out), len);
    }
    static const char* hex = "0123456789abcdef";
    std::string s;
    for (unsigned i = 0; i < n; ++i) {
        // High half first: the byte 0xA7 becomes "a7".
        s += hex[d[i] >> 4];
        s += hex[d[i] & 15];
    }
    return s;
}
std::string Md5Hex(const std::string& s) {
    return Digest(s, false);
}

class DevServerTest : public ::testing::Test {
protected:
    // The five-second limit makes a hanging server fail the test rather than stall the run.
    DevServerTest() : client("127.0.0.1", dev.Port()) { client.set_read_timeout(5, 0); }

    // The token goes out unchecked, so tests can also pass unknown or deleted ones to provoke a
    // refusal.
    httplib::Headers Session(const std::string& token) {
        return {{"X-CLIENT", "android/1.0.0"}, {"X-ZKM-SESSION-TOKEN", token}, {"X-COUNTRY", "US"}};
    }
    // Every call asks for a new session. Failure is recorded with EXPECT and yields an empty
    // token, because googletest's ASSERT macros only work in functions that return void.
    std::string Register() {
        auto res = client.Post("/api/user/register", {{"X-CLIENT", "android/1.0.0"}},
                               "package_name=" + std::string(DevServerProcess::Package),
                               "application/x-www-form-urlencoded");
        EXPECT_TRUE(res && res->status == 200);
        return res ? json::parse(res->body).value("token", "") : "";
    }
    int Status(const httplib::Result& res) { return res ? res->status : -1; }

    // Must stay declared before client: members are built in declaration order, and the client's
    // initialiser already asks dev for its port.
    DevServerProcess dev;
    httplib::Client client;
};

TEST_F(DevServerTest, RegistrationNeedsTheClientHeaderAndTheKnownPackage) {
    // The first request lacks X-CLIENT, the second sends it but names another package, so each 400
    // has a single cause.
    EXPECT_EQ(Status(client.Post("/api/user/register", "package_name=com.halvren.quilbex",
                                 "application/x-www-form-urlencoded")),
              400);
    EXPECT_EQ(Status(client.Post("/api/user/register", {{"X-CLIENT", "android/1"}}, "package_name=com.other",
                                 "application/x-www-form-urlencoded")),
              400);
    std::string token = Register();
    EXPECT_NE(token.find('_'), std::string::npos);
    EXPECT_NE(Register(), token);
}

TEST_F(DevServerTest, SessionCallsAreRefusedWithoutALiveToken) {
    // A token that was never issued gets 403, one whose user was deleted gets 410. The 200 in
    // between shows that the token worked until the delete.
    EXPECT_EQ(Status(client.Get("/api/accountData/v2", Session("nobody"))), 403);
    std::string token = Register();
    EXPECT_EQ(Status(client.Get("/api/accountData/v2", Session(token))), 200);
    EXPECT_EQ(Status(client.Delete("/api/user", Session(token))), 204);
    EXPECT_EQ(Status(client.Get("/api/accountData/v2", Session(token))), 410);
}

TEST_F(DevServerTest, ProgressFollowsTheBoundAccount) {
    std::string first = Register();
    auto empty = client.Get("/api/accountData/v2", Session(first));
    ASSERT_TRUE(empty);
    // Passes for a null payload and for an absent one alike, since operator[] on a non-const json
    // creates a missing key as null.
    EXPECT_TRUE(json::parse(empty->body)["payload"].is_null());

    // An ID token as the server's own Google provider issues it.
    std::int64_t exp =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count() +
        600;
    // The issuer is appended directly to Base(), without a slash in between. The expiry lies 600
    // seconds ahead, so the token outlives both binds below.
    std::string idToken = dev.Sign({{"iss", dev.Base() + "oauth/google"},
                                    {"sub", "g-1"},
                                    {"aud", DevServerProcess::GoogleClient},
                                    {"exp", exp},
                                    {"token_use", "id"}});
    EXPECT_EQ(Status(client.Post("/api/user/bindGoogle", Session(first), "idToken=" + idToken,
                                 "application/x-www-form-urlencoded")),
              200);
    // Saved after the bind, so the progress belongs to the account and not just to this session.
    auto saved = client.Post("/api/accountData/v2", Session(first), R"({"HighestLevel":40,"Coin":5})",
                             "application/json");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->status, 200);

    // A new device that binds the same account reads the same record.
    std::string second = Register();
    client.Post("/api/user/bindGoogle", Session(second), "idToken=" + idToken,
                "application/x-www-form-urlencoded");
    auto read = client.Get("/api/accountData/v2", Session(second));
    ASSERT_TRUE(read);
    EXPECT_EQ(json::parse(read->body)["payload"]["HighestLevel"], 40);

    EXPECT_EQ(Status(client.Post("/api/user/bindFacebook", Session(second), "uid=1&name=test",
                                 "application/x-www-form-urlencoded")),
              400);  // avatar and accessToken missing
    // The form must repeat the session's own token: a different one is refused with 403, the
    // matching one is accepted below.
    EXPECT_EQ(Status(client.Post("/api/user/unbind", Session(second), "token=other",
                                 "application/x-www-form-urlencoded")),
              403);
    EXPECT_EQ(Status(client.Post("/api/user/unbind", Session(second), "token=" + second,
                                 "application/x-www-form-urlencoded")),
              200);
    // The session saw the progress only through the binding, so after unbinding its payload is
    // null again.
    auto after = client.Get("/api/accountData/v2", Session(second));
    ASSERT_TRUE(after);
    EXPECT_TRUE(json::parse(after->body)["payload"].is_null());
}

TEST_F(DevServerTest, PuzzleRecordsCarryTheServedPicturesSizeAndDigest) {
    std::string token = Register();
    // The server is expected to list these same pictures in this order, since the records are
    // compared index by index.
    auto pictures = DevServerProcess::DefaultPictures();
    for (const char* path : {"/api/puzzles/default", "/api/puzzles/challenge"}) {
        SCOPED_TRACE(path);
        // Asks for more pictures than there are; the answer must be cut to the whole set, not
        // refused.
        auto res = client.Get(std::string(path) + "?start=1&length=10", Session(token));
        ASSERT_TRUE(res && res->status == 200);
        auto puzzles = json::parse(res->body)["payload"]["puzzles"];
        // Has to be an ASSERT, because the loop uses the same index for both lists.
        ASSERT_EQ(puzzles.size(), pictures.size());
        for (std::size_t k = 0; k < puzzles.size(); ++k) {
            const auto& data = puzzles[k]["data"];
            std::string url = data["resource"];
            // Only the path from "/pictures/" on is requested, as the client is already tied to
            // the server's address. If that part were absent, substr would throw and fail the
            // test.
            auto pic = client.Get(url.substr(url.find("/pictures/")));
            ASSERT_TRUE(pic && pic->status == 200) << url;
            EXPECT_EQ(pic->body, pictures[k].Bytes);
            EXPECT_EQ(data["size"], pictures[k].Bytes.size());
            // The record carries the digest as base64, unlike the hex used for signatures.
            EXPECT_EQ(data["md5"], Digest(pictures[k].Bytes, true));
        }
    }
    // Counting starts at 1. Position 3 with length 5 yields one record and position 4 yields none,
    // so the set has three pictures. Starting just past the end or asking for zero records is
    // still a 200 with an empty list; a start of 0, a start that is no number and a missing query
    // are 400.
    struct Case {
        const char* query;
        int status;
        std::size_t count;
    } cases[] = {{"?start=3&length=5", 200, 1}, {"?start=4&length=5", 200, 0}, {"?start=2&length=0", 200, 0},
                 {"?start=0&length=5", 400, 0}, {"?start=x&length=5", 400, 0}, {"", 400, 0}};
    for (const auto& c : cases) {
        auto res = client.Get(std::string("/api/puzzles/default") + c.query, Session(token));
        ASSERT_EQ(Status(res), c.status) << c.query;
        // Only successful answers are parsed; the body of a refusal is not looked at.
        if (c.status == 200) {
            EXPECT_EQ(json::parse(res->body)["payload"]["puzzles"].size(), c.count) << c.query;
        }
    }
    // Decoded, this name climbs out of the picture folder; the server must answer as for a picture
    // that does not exist.
    EXPECT_EQ(Status(client.Get("/pictures/..%2Fetc%2Fpasswd")), 404);
}

TEST_F(DevServerTest, FeedbackSignatureIsTheDigestOfTimeAndKey) {
    std::int64_t time = 1700000000;
    // The signature is the hex MD5 of the decimal time followed directly by the key. The second
    // case sends time + 1 with the digest of time, so the digest must be computed from the time in
    // the body. A wrong signature is 403, a missing one 400.
    struct Case {
        const char* label;
        json body;
        int status;
    } cases[] = {
        {"signed",
         {{"time", time}, {"signature", Md5Hex(std::to_string(time) + DevServerProcess::Md5Key)}},
         200},
        {"other time",
         {{"time", time + 1}, {"signature", Md5Hex(std::to_string(time) + DevServerProcess::Md5Key)}},
         403},
        {"key itself", {{"time", time}, {"signature", DevServerProcess::Md5Key}}, 403},
        {"unsigned", {{"time", time}}, 400},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Status(client.Post("/api/v2/feedbackinsert", c.body.dump(), "application/json")), c.status)
            << c.label;
    }
}

TEST_F(DevServerTest, UploadNeedsASignedTokenAndASignedFile) {
    std::string uid = "device-uuid", pkg = DevServerProcess::Package;
    // This signature covers only uid and package. The accepted one further down has the file key
    // between the two, and that order matters.
    auto bad = client.Post("/api/v1/token", "uid=" + uid + "&signature=" + Md5Hex(uid + pkg) + "&pkg=" + pkg,
                           "application/x-www-form-urlencoded");
    EXPECT_EQ(Status(bad), 403);
    auto res = client.Post(
        "/api/v1/token",
        "uid=" + uid + "&signature=" + Md5Hex(uid + DevServerProcess::FileKey + pkg) + "&pkg=" + pkg,
        "application/x-www-form-urlencoded");
    ASSERT_TRUE(res && res->status == 200);
    auto data = json::parse(res->body)["data"];
    std::string token = data["token"];
    EXPECT_FALSE(std::string(data["date_expired"]).empty());

    // Not a real image: the first byte lies outside ASCII, so the comparison at the end shows that
    // the upload is stored and served byte for byte.
    std::string shot = "\x89PNG-shot";
    // The fields of each item are name, content, file name and content type. The file name
    // deliberately climbs two folders, so that the returned URL can be checked for "..".
    auto upload = [&](const std::string& tok, const std::string& md5) {
        httplib::MultipartFormDataItems items = {
            {"file", shot, "../../shot.png", "image/png"}, {"token", tok, "", ""}, {"md5", md5, "", ""}};
        return client.Post("/api/v1/uploadFeedBackFile", items);
    };
    // Two different refusals: first a real token whose digest leaves out the key, then a correctly
    // computed digest for a token the server never issued.
    EXPECT_EQ(Status(upload(token, Md5Hex(token))), 403);
    EXPECT_EQ(Status(upload("forged", Md5Hex("forged" + std::string(DevServerProcess::Md5Key)))), 403);
    auto stored = upload(token, Md5Hex(token + DevServerProcess::Md5Key));
    ASSERT_TRUE(stored && stored->status == 200);
    std::string url = json::parse(stored->body)["data"]["url"];
    EXPECT_EQ(url.find(".."), std::string::npos);
    auto back = client.Get(url.substr(url.find("/uploads/")));
    ASSERT_TRUE(back && back->status == 200);
    EXPECT_EQ(back->body, shot);
}

TEST_F(DevServerTest, ReportsAreCheckedForTheirShape) {
    std::string token = Register();
    // The additional pair of braces around the event makes "events" an array with one element;
    // without it, "events" would be the event object itself.
    json activity = {{"uuid", "u"},
                     {"clientTimestamp", 5},
                     {"events",
                      {{{"createdAt", 5},
                        {"eventType", "Notification_click"},
                        {"cliVer", "1.0.0"},
                        {"params", json::object()}}}}};
    EXPECT_EQ(Status(client.Post("/api/activity", Session(token), activity.dump(), "application/json")), 200);
    EXPECT_EQ(Status(client.Post("/api/activity", Session(token), R"({"uuid":"u"})", "application/json")),
              400);
    // The same valid body without the session headers is a 400, whereas an unknown token gets 403
    // on the account route.
    EXPECT_EQ(Status(client.Post("/api/activity", activity.dump(), "application/json")), 400);
    json ext = {{"apple_push_token", "test"},
                {"firebase_push_token", "p"},
                {"firebase_id", "f"},
                {"timezone", "UTC"},
                {"language", "en"}};
    EXPECT_EQ(Status(client.Post("/api/user/extInfo", Session(token), ext.dump(), "application/json")), 200);
    // The route must answer with one leading slash as well as with two. It takes no session, and
    // the referrer decodes to "u_{}".
    for (const char* path : {"/packageLog/Instanceallreferrer.php", "//packageLog/Instanceallreferrer.php"}) {
        EXPECT_EQ(
            Status(client.Post(path, "packagename=p&referrer=u_%7B%7D", "application/x-www-form-urlencoded")),
            200)
            << path;
    }
    EXPECT_EQ(Status(client.Post("/packageLog/Instanceallreferrer.php", "packagename=p",
                                 "application/x-www-form-urlencoded")),
              400);
}

TEST_F(DevServerTest, ScriptedAnswersReplaceTheRealOneOnce) {
    // Scripted answers for a path queue up and are used in order, one per request: 410 first, then
    // "DONE", and the third request reaches the real route again.
    dev.Script({{"path", "/api/user/register"}, {"status", 410}, {"body", "gone"}});
    dev.Script(
        {{"path", "/api/user/register"}, {"status", 200}, {"body", "DONE"}, {"contentType", "text/plain"}});
    auto form = "package_name=" + std::string(DevServerProcess::Package);
    httplib::Headers h = {{"X-CLIENT", "android/1"}};
    auto first = client.Post("/api/user/register", h, form, "application/x-www-form-urlencoded");
    auto second = client.Post("/api/user/register", h, form, "application/x-www-form-urlencoded");
    auto third = client.Post("/api/user/register", h, form, "application/x-www-form-urlencoded");
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(first->status, 410);
    EXPECT_EQ(first->body, "gone");
    EXPECT_EQ(second->body, "DONE");
    EXPECT_EQ(third->status, 200);
    EXPECT_TRUE(json::parse(third->body).contains("token"));

    // A scripted answer leaves its request's body unread: the next request on the same kept-alive
    // connection must still be read as a request of its own.
    httplib::Client kept("127.0.0.1", dev.Port());
    kept.set_keep_alive(true);
    dev.Script({{"path", "/api/user/register"}, {"status", 500}, {"body", "{}"}});
    // The 256 KiB of padding makes the unread body large. Were it left on the connection, the
    // server would take the run of "p" for the start of the next request.
    auto padded = form + "&pad=" + std::string(256 * 1024, 'p');
    EXPECT_EQ(Status(kept.Post("/api/user/register", h, padded, "application/x-www-form-urlencoded")), 500);
    // The queue is empty again, so this must be a real registration on the same connection.
    EXPECT_EQ(Status(kept.Post("/api/user/register", h, form, "application/x-www-form-urlencoded")), 200);

    // The answer waits 400 ms while the client below gives up after 100,000 microseconds, that is
    // 100 ms, so the result must be empty.
    dev.Script({{"path", "/api/puzzles/default"}, {"delayMs", 400}, {"body", "{}"}});
    httplib::Client impatient("127.0.0.1", dev.Port());
    impatient.set_read_timeout(0, 100000);
    EXPECT_FALSE(impatient.Get("/api/puzzles/default?start=1&length=1"));
}

}  // namespace
