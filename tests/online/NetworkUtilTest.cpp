// The request layer against a scripted loopback server: methods, bodies, reply rules, failures.
#include <gtest/gtest.h>

#include <chrono>

#include "NetWait.h"
#include "ScriptedServer.h"
#include "WorldTest.h"
#include "online/NetworkUtil.h"
#include "online/VantorHttpClient.h"

namespace {

// Sends requests through NetworkUtil and checks both sides: what the scripted server received and
// what the callback was given. ProbeRecord is the reply type for this; it lets ResponseData take
// its part of the JSON first and then reads two fields of its own. A refused status arrives as a
// record whose result is false, while a missing or unreadable reply arrives as a null record.
// Callbacks may come from another thread, so Catch holds the value until the test waits for it.
// The time-out and the body cap are shared settings, and the fixture sets them anew for each test.
struct ProbeRecord : NetworkUtil::ResponseData {
    std::string name;
    // The -1 shows that no value was read, which a default of 0 could not tell from a real 0.
    int value = -1;
    void FromJson(const nlohmann::json& json) override {
        ResponseData::FromJson(json);
        ReadField(json, "name", name);
        ReadField(json, "value", value);
    }
};

using Result = std::shared_ptr<ProbeRecord>;

class NetworkUtilTest : public WorldTest {
protected:
    NetworkUtilTest() {
        NetworkUtil::DefaultTimeOut() = 3;
        // The cap is set here because one test lowers it to 1000 bytes, and the next test must not
        // inherit that.
        NetworkUtil::MaxBodyBytes() = 16 * 1024 * 1024;
    }
    ~NetworkUtilTest() override { NetworkUtil::DefaultTimeOut() = 10; }

    // Null stands for two things here: no callback at all, which is also reported as a failure, or
    // a callback that brought no record.
    Result Get(const std::string& path) {
        Catch<Result> got;
        NetworkUtil::SendGetRequest<ProbeRecord>(server.Base() + path, got.Callback());
        auto r = got.Wait();
        EXPECT_TRUE(r.has_value()) << "no callback for " << path;
        return r.value_or(nullptr);
    }

    ScriptedServer server;
};

struct ReplyCase {
    const char* label;
    int status;
    const char* body;
    bool record;  // a record arrives at all
    bool result;
    const char* jsonStr;
    int value;
    const char* name;
};

TEST_F(NetworkUtilTest, RepliesFollowTheBodyRules) {
    // Under a success status an empty body, null or plain text with DONE in it counts as an empty
    // object. JSON is tried in its own right, so {"name":"DONE","value":3} keeps its fields. A
    // refused status leaves the body unread: the 403 reply holds value 1, yet the record keeps -1.
    const ReplyCase cases[] = {
        {"empty", 200, "", true, true, "{}", -1, ""},
        {"null", 200, "null", true, true, "{}", -1, ""},
        {"plain DONE", 200, "DONE", true, true, "{}", -1, ""},
        {"DONE inside text", 200, "all DONE now", true, true, "{}", -1, ""},
        {"JSON holding DONE is kept", 200, R"({"name":"DONE","value":3})", true, true,
         R"({"name":"DONE","value":3})", 3, "DONE"},
        {"fields parsed, extra keys ignored", 201, R"({"value":7,"other":1})", true, true,
         R"({"value":7,"other":1})", 7, ""},
        {"no content", 204, "", true, true, "{}", -1, ""},
        {"invalid JSON", 200, "{oops", false, false, "", 0, ""},
        {"wrong type for a field", 200, R"({"value":"seven"})", false, false, "", 0, ""},
        {"not an object", 200, "[1,2]", false, false, "", 0, ""},
        {"forbidden", 403, R"({"value":1})", true, false, "", -1, ""},
        {"gone", 410, "", true, false, "", -1, ""},
        {"not found", 404, "missing", true, false, "", -1, ""},
        {"server error", 500, "DONE", true, false, "", -1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        server.Script("/reply", {c.status, c.body});
        Result r = Get("reply");
        ASSERT_EQ(r != nullptr, c.record);
        // The assertion above has already confirmed that null was expected here, and the remaining
        // columns do not apply.
        if (!r) continue;
        EXPECT_EQ(r->result, c.result);
        EXPECT_EQ(r->eCode, c.status);
        EXPECT_EQ(r->JsonStr, c.jsonStr);
        EXPECT_EQ(r->value, c.value);
        EXPECT_EQ(r->name, c.name);
    }
}

TEST_F(NetworkUtilTest, FailuresAreLoggedWithTheirLinesAndNoBody) {
    // The log is caught from here on, so this has to exist before the first request is sent.
    LogLines log;
    server.Script("/a", {404, "secret body"});
    Get("a");
    // The successful reply carries the same marker text as the failed one, so the last check
    // covers both outcomes.
    server.Script("/b", {200, R"({"value":1,"name":"secret body"})"});
    Get("b");
    EXPECT_TRUE(log.Has("[NetworkTool]  Send Get Request:" + server.Base() + "a"));
    EXPECT_TRUE(log.Has("Network Debug " + server.Base() + "a————Request Failed 1:NotFound"));
    EXPECT_TRUE(log.Has("Network Debug" + server.Base() + "b————Request Success："));
    EXPECT_TRUE(log.Has("Network Debug" + server.Base() + "b———— data：result:True"));
    EXPECT_FALSE(log.Has("secret body"));
}

TEST_F(NetworkUtilTest, GetSendsHeadersAndAnEncodedQueryInOrder) {
    Catch<Result> got;
    // The map keeps the order of insertion, which is why start comes before length in the address.
    NetworkUtil::ParamMap query = NetworkUtil::ParamMap::object();
    query["start"] = 21;
    query["length"] = 50;
    query["q"] = "a&b c";
    NetworkUtil::SendGetRequest<ProbeRecord>(server.Base() + "list", query, {{"X-Test", "1"}},
                                             got.Callback());
    ASSERT_TRUE(got.Wait());
    auto seen = server.Requests().at(0);
    EXPECT_EQ(seen.Method, "GET");
    // The & and the space inside a value must be encoded; a bare & would start another parameter
    // at the server.
    EXPECT_EQ(seen.Target, "/list?start=21&length=50&q=a%26b%20c");
    EXPECT_EQ(seen.Headers["X-Test"], "1");
}

TEST_F(NetworkUtilTest, EmptyQueryLeavesTheAddressAlone) {
    Catch<Result> got;
    // An empty object must not leave a lone question mark behind the path.
    NetworkUtil::SendGetRequest<ProbeRecord>(server.Base() + "list", NetworkUtil::ParamMap::object(), {},
                                             got.Callback());
    ASSERT_TRUE(got.Wait());
    EXPECT_EQ(server.Requests().at(0).Target, "/list");
}

struct BodyCase {
    const char* label;
    NetworkUtil::Param body;
    const char* contentType;  // prefix of the Content-Type seen
    const char* seenBody;
};

TEST_F(NetworkUtilTest, PostSendsEachBodyKind) {
    NetworkUtil::ParamMap map = NetworkUtil::ParamMap::object();
    // b is put in before a, so the expected JSON also proves that the keys are not sorted.
    map["b"] = 2;
    map["a"] = "x";
    const BodyCase cases[] = {
        {"JSON text", std::string(R"({"k":1})"), "application/json", R"({"k":1})"},
        {"map as JSON", map, "application/json", R"({"b":2,"a":"x"})"},
        {"form", engine::HttpFormBody{{{"package_name", "com.x y"}, {"n", "a&b"}}},
         "application/x-www-form-urlencoded", "package_name=com.x%20y&n=a%26b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Catch<Result> got;
        NetworkUtil::SendPostRequest<ProbeRecord>(server.Base() + "post", c.body, {{"X-K", "v"}},
                                                  got.Callback());
        auto r = got.Wait();
        ASSERT_TRUE(r && *r);
        auto seen = server.Requests().back();
        EXPECT_EQ(seen.Method, "POST");
        // rfind with position 0 tests for a prefix, so a charset after the media type does not
        // matter.
        EXPECT_EQ(seen.ContentType.rfind(c.contentType, 0), 0u) << seen.ContentType;
        EXPECT_EQ(seen.Body, c.seenBody);
        EXPECT_EQ(seen.Headers["X-K"], "v");
    }
}

TEST_F(NetworkUtilTest, PostSendsMultipartParts) {
    Catch<Result> got;
    // The length is given because the bytes hold a zero: without it the string would end after
    // four of the six.
    engine::HttpMultipartBody body{{{"file", std::string("\x89PNG\0x", 6), "shot.png", "image/png"},
                                    {"token", "tok", "", ""},
                                    {"md5", "abc", "", ""}}};
    NetworkUtil::SendPostRequest<ProbeRecord>(server.Base() + "up", body, got.Callback());
    ASSERT_TRUE(got.Wait());
    auto seen = server.Requests().at(0);
    EXPECT_EQ(seen.ContentType.rfind("multipart/form-data", 0), 0u);
    EXPECT_EQ(seen.Parts["file"].first, std::string("\x89PNG\0x", 6));
    EXPECT_EQ(seen.Parts["file"].second, "shot.png");
    EXPECT_EQ(seen.Parts["token"].first, "tok");
    EXPECT_EQ(seen.Parts["md5"].first, "abc");
}

TEST_F(NetworkUtilTest, DeleteSendsNoBody) {
    server.Script("/api/user", {204, ""});
    Catch<Result> got;
    NetworkUtil::SendDeleteRequest<ProbeRecord>(server.Base() + "api/user", {{"X-K", "v"}}, got.Callback());
    auto r = got.Wait();
    ASSERT_TRUE(r && *r);
    EXPECT_TRUE((*r)->result);
    auto seen = server.Requests().at(0);
    EXPECT_EQ(seen.Method, "DELETE");
    EXPECT_EQ(seen.Body, "");
}

TEST_F(NetworkUtilTest, UnsupportedBodyFailsThroughTheCallbackWithoutSending) {
    LogLines log;
    Catch<Result> number;
    NetworkUtil::SendPostRequest<ProbeRecord>(server.Base() + "post", NetworkUtil::ParamMap(5),
                                              number.Callback());
    Catch<Result> none;
    NetworkUtil::SendPostRequest<ProbeRecord>(server.Base() + "post", std::monostate{}, none.Callback());
    auto a = number.Wait();
    auto b = none.Wait();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(*a, nullptr);
    EXPECT_EQ(*b, nullptr);
    // The callback came from another thread, so even a request that is never sent does not answer
    // inside the call.
    EXPECT_NE(number.Thread(), std::this_thread::get_id());
    EXPECT_TRUE(log.Has("[NetworkTool] Invalid Param Type: number"));
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(NetworkUtilTest, NoReplyArrivesAsNothing) {
    NetworkUtil::MaxBodyBytes() = 1000;
    // The reply is held back well beyond the 0.3 second time-out of its case.
    server.Script("/slow", {200, "{}", 2000});
    server.Script("/big", {200, R"({"name":")" + std::string(5000, 'x') + R"("})"});
    int closedPort;
    {
        // A server is started and destroyed at once, which yields a port number that was free a
        // moment ago and has no listener now.
        ScriptedServer gone;
        closedPort = gone.Port();
    }
    struct Case {
        const char* label;
        std::string url;
        double timeOut;
    } cases[] = {
        {"slower than the time-out", server.Base() + "slow", 0.3},
        {"body over the cap", server.Base() + "big", 3},
        {"nobody listening", "http://127.0.0.1:" + std::to_string(closedPort) + "/x", 3},
        {"not http", "ftp://127.0.0.1:" + std::to_string(server.Port()) + "/x", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        NetworkUtil::NetworkConfig<ProbeRecord> config;
        config.Url = c.url;
        config.TimeOut = c.timeOut;
        Catch<Result> got;
        config.CallBack = got.Callback();
        NetworkUtil::SendGetRequest(std::move(config));
        auto r = got.Wait();
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(*r, nullptr);
    }
    // The ftp case names the port of the running server, so a request sent in spite of its scheme
    // would be counted here.
    EXPECT_EQ(server.Count("/x"), 0);
}

TEST_F(NetworkUtilTest, RetryResendsAfterNoReplyOnly) {
    // The first reply comes too late for the 0.3 second time-out and counts as no reply, so the
    // single retry fetches the second one, whose value is 2.
    server.Script("/flaky", {200, "{}", 1500});
    server.Script("/flaky", {200, R"({"value":2})"});
    NetworkUtil::NetworkConfig<ProbeRecord> config;
    config.Url = server.Base() + "flaky";
    config.TimeOut = 0.3;
    config.Retry = 1;
    config.RetryInterval = 0.1f;
    Catch<Result> got;
    config.CallBack = got.Callback();
    NetworkUtil::SendGetRequest(std::move(config));
    // The wait steps game time, so that the interval before the second attempt can pass.
    auto r = got.WaitPumping([this] { Step(0.02); });
    ASSERT_TRUE(r && *r);
    EXPECT_EQ((*r)->value, 2);

    server.Script("/status", {500, ""});
    NetworkUtil::NetworkConfig<ProbeRecord> again;
    again.Url = server.Base() + "status";
    again.Retry = 3;
    Catch<Result> failed;
    again.CallBack = failed.Callback();
    NetworkUtil::SendGetRequest(std::move(again));
    auto f = failed.WaitPumping([this] { Step(0.02); });
    ASSERT_TRUE(f && *f);
    EXPECT_EQ((*f)->eCode, 500);
    // A 500 is still a reply, so none of the three allowed retries may be used.
    EXPECT_EQ(server.Count("/status"), 1);
}

using ImageResult =
    std::pair<std::optional<std::vector<std::uint8_t>>, std::optional<std::map<std::string, std::string>>>;

NetworkUtil::ImageCallback ImageCatcher(Catch<ImageResult>& c) {
    auto cb = c.Callback();
    // Catch stores a single value, so the two arguments of a picture callback are joined into a
    // pair.
    return [cb](auto bytes, auto error) { cb({std::move(bytes), std::move(error)}); };
}

TEST_F(NetworkUtilTest, PictureDownloadHandsBackBytesWhateverTheStatus) {
    server.Script("/pic", {404, "page", 0, "text/html"});
    Catch<ImageResult> got;
    NetworkUtil::SendGetImageRequest(server.Base() + "pic", ImageCatcher(got));
    auto r = got.Wait();
    ASSERT_TRUE(r && r->first);
    // The bytes of a 404 page arrive like those of a picture and without an error, so a caller
    // cannot take their presence as proof of an image.
    EXPECT_EQ(std::string(r->first->begin(), r->first->end()), "page");
    EXPECT_FALSE(r->second);
}

TEST_F(NetworkUtilTest, PictureDownloadFailures) {
    Catch<ImageResult> shortUrl;
    NetworkUtil::SendGetImageRequest("http://a/", ImageCatcher(shortUrl));
    ASSERT_EQ(shortUrl.Calls(), 1u);  // answered before the call returned
    // An address this short gives neither bytes nor an error map, whereas a refused connection
    // below gives a map with a text under err.
    EXPECT_FALSE(shortUrl.Wait()->first);
    EXPECT_FALSE(shortUrl.Wait()->second);

    int closedPort;
    {
        ScriptedServer gone;
        closedPort = gone.Port();
    }
    Catch<ImageResult> refused;
    NetworkUtil::SendGetImageRequest("http://127.0.0.1:" + std::to_string(closedPort) + "/p.jpg",
                                     ImageCatcher(refused));
    auto r = refused.Wait();
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->first);
    ASSERT_TRUE(r->second);
    EXPECT_FALSE(r->second->at("err").empty());
}

TEST(VantorHttpClientTest, HandlerIsRenewedAfterTwoMinutes) {
    VantorHttpClient::Holder holder;
    auto t0 = std::chrono::steady_clock::now();
    // The time is passed in, so the test covers two minutes without waiting. At exactly 120
    // seconds the handler is still the first one, at 121 it is replaced, and the age then counts
    // from the renewal, so 122 returns the new one again.
    auto first = holder.HttpClientHandler(t0);
    EXPECT_EQ(holder.HttpClientHandler(t0 + std::chrono::seconds(5)), first);
    EXPECT_EQ(holder.HttpClientHandler(t0 + std::chrono::seconds(120)), first);
    auto renewed = holder.HttpClientHandler(t0 + std::chrono::seconds(121));
    EXPECT_NE(renewed, first);
    EXPECT_EQ(holder.HttpClientHandler(t0 + std::chrono::seconds(122)), renewed);
}

}  // namespace
