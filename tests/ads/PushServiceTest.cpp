// Push messages over the scripted messaging service: what is reported, what is opened, and that a second
// messaging start does not handle a message twice.
#include <gtest/gtest.h>

#include "CaseNames.h"
#include "GameFixture.h"
#include "ads/FirebasePushService.h"
#include "ads/FirebaseService.h"
#include "platform/firebase/ScriptedFirebase.h"
#include "platform/messaging/ScriptedMessaging.h"

namespace {

using Data = std::map<std::string, std::string>;

// Runs the push code against scripted Firebase and messaging services and an opener that only
// records addresses. Push delivers one message, and tests then look at three traces: the analytics
// events, the opened addresses and the log. The subscription is left to each test through
// InitMessage, because how often and with what permission it happens is itself under test.
class PushTest : public GameTest {
protected:
    // The doubles are installed before InitSDK so that the service starts on them. They already
    // exist here although declared further down, since member initialisers run before the
    // constructor body.
    PushTest() {
        Loom::Initialize();
        platform::Firebase::Install(firebase);
        platform::Messaging::Install(messaging);
        platform::LinkOpener::Install(opener);
        FirebaseService::Instance().InitSDK();
        Frames(3);
    }
    // Without the flag the message carries data only. The frames after delivery give the handling
    // time to finish before the test looks.
    void Push(Data data, bool notification = false) {
        platform::PushMessage message{"sender-1", std::move(data), std::nullopt};
        if (notification) message.notification = platform::PushNotification{"Title", "Body"};
        messaging->Deliver(message);
        Frames(2);
    }
    static Qarn_Firebase::FirebaseUtil& Util() { return Qarn_Firebase::FirebaseUtil::Instance(); }
    std::shared_ptr<platform::ScriptedFirebase> firebase = std::make_shared<platform::ScriptedFirebase>();
    std::shared_ptr<platform::ScriptedMessaging> messaging = std::make_shared<platform::ScriptedMessaging>();
    std::shared_ptr<platform::RecordingLinkOpener> opener = std::make_shared<platform::RecordingLinkOpener>();
    LogLines logs;
};

// The three outcomes are independent: a message may be reported, opened, both or neither, and may
// log an error while still being reported.
struct MessageCase {
    const char* name;
    Data data;
    bool notification;
    bool reported;
    std::vector<std::string> opened;
    bool error = false;
};

class PushMessages : public PushTest, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(PushMessages, AreReportedAndOpenedByTheirData) {
    const auto& c = GetParam();
    Util().InitMessage(true);
    Push(c.data, c.notification);
    auto clicks = Events("Notification_click");
    if (c.reported) {
        // Stops on a wrong count, because the next line indexes the first event.
        ASSERT_EQ(clicks.size(), 1u);
        // The ordered JSON type keeps taskId before sTaskId. The plain one sorts its keys, which
        // would put sTaskId first and break the text comparison.
        EXPECT_EQ(clicks[0],
                  "Notification_click " + nlohmann::ordered_json({{"taskId", c.data.at("taskId")},
                                                                  {"sTaskId", c.data.at("sTaskId")}})
                                              .dump());
    } else {
        EXPECT_TRUE(clicks.empty());
    }
    // Compares the whole list, so an extra or repeated opening fails as well as a missing one.
    EXPECT_EQ(opener->Opened(), c.opened);
    EXPECT_EQ(logs.Has("[FirebaseMessage] other err: "), c.error);
    // The log line ends with the number of data entries, 4 for a message with both ids, type and
    // params. Exactly one such line shows that the message was handled once.
    EXPECT_EQ(logs.With("[FirebaseMessage] Revice the Message:" + std::to_string(c.data.size())).size(), 1u);
}

const char* Store = "https://store.quilbex.invalid/app?id=com.halvren.quilbex&ref=push";

// Reporting needs both ids present and not empty. Opening needs the type "Upgrade" or "1" and an
// address that passes IsUrl; "Daily" and "0" are known types that open nothing. A notification
// part suppresses both, even with complete data. Type names are case-sensitive: "upgrade" logs an
// error, but the report is still sent, so a bad type must not stop it.
INSTANTIATE_TEST_SUITE_P(
    Table, PushMessages,
    ::testing::Values(
        MessageCase{"both task ids, no type", {{"taskId", "t1"}, {"sTaskId", "s1"}}, false, true, {}},
        MessageCase{"only taskId", {{"taskId", "t1"}}, false, false, {}},
        MessageCase{"only sTaskId", {{"sTaskId", "s1"}}, false, false, {}},
        MessageCase{"empty sTaskId", {{"taskId", "t1"}, {"sTaskId", ""}}, false, false, {}},
        MessageCase{"notification part",
                    {{"taskId", "t1"}, {"sTaskId", "s1"}, {"type", "Upgrade"}, {"params", Store}},
                    true,
                    false,
                    {}},
        MessageCase{"Upgrade opens", {{"type", "Upgrade"}, {"params", Store}}, false, false, {Store}},
        MessageCase{"1 opens", {{"type", "1"}, {"params", Store}}, false, false, {Store}},
        MessageCase{"reported and opened",
                    {{"taskId", "t1"}, {"sTaskId", "s1"}, {"type", "Upgrade"}, {"params", Store}},
                    false,
                    true,
                    {Store}},
        MessageCase{"Daily opens nothing", {{"type", "Daily"}, {"params", Store}}, false, false, {}},
        MessageCase{"0 opens nothing", {{"type", "0"}, {"params", Store}}, false, false, {}},
        MessageCase{"upgrade without params", {{"type", "Upgrade"}}, false, false, {}},
        MessageCase{"ftp address",
                    {{"type", "Upgrade"}, {"params", "ftp://store.quilbex.invalid/app"}},
                    false,
                    false,
                    {}},
        MessageCase{"quote in the path",
                    {{"type", "Upgrade"}, {"params", "https://a.invalid/x\";rm"}},
                    false,
                    false,
                    {}},
        MessageCase{"unknown type name",
                    {{"taskId", "t1"}, {"sTaskId", "s1"}, {"type", "upgrade"}},
                    false,
                    true,
                    {},
                    true},
        // Blanks and "&" pass the check; the address still reaches the opener whole, as one argument.
        MessageCase{"blank and ampersand",
                    {{"type", "Upgrade"}, {"params", "http://a.invalid/b c&d=1"}},
                    false,
                    false,
                    {"http://a.invalid/b c&d=1"}}),
    testsupport::ByName());

// Messaging is started three times, by both routes: the utility, the service, and the utility
// again. A second subscriber would double both the click event and the opening.
TEST_F(PushTest, ASecondMessagingStartHandlesEachPushOnce) {
    Util().InitMessage(true);
    FirebaseService::Instance().InitMessage();
    Frames(2);
    Util().InitMessage(true);
    EXPECT_EQ(messaging->Subscribers(), 1u);
    Push({{"taskId", "t1"}, {"sTaskId", "s1"}, {"type", "1"}, {"params", Store}});
    EXPECT_EQ(Events("Notification_click").size(), 1u);
    EXPECT_EQ(opener->Opened().size(), 1u);
}

// A refusal is not remembered: a later call with permission subscribes as usual.
TEST_F(PushTest, WithoutPermissionNothingIsSubscribed) {
    Util().InitMessage(false);
    EXPECT_TRUE(logs.Has("Don't have the Message Limit"));
    EXPECT_EQ(messaging->Subscribers(), 0u);
    Util().InitMessage(true);
    EXPECT_EQ(messaging->Subscribers(), 1u);
}

struct UrlCase {
    const char* name;
    const char* text;
    bool url;
};

class IsUrl : public ::testing::TestWithParam<UrlCase> {};

TEST_P(IsUrl, MatchesTheWholeText) {
    EXPECT_EQ(FirebasePushService::IsUrl(GetParam().text), GetParam().url);
}

// The scheme must be http or https in lower case, and the host needs a dot with no empty label,
// which rules out "localhost" and "a..b". Blanks are allowed in the path but not before the
// scheme.
INSTANTIATE_TEST_SUITE_P(
    Table, IsUrl,
    ::testing::Values(
        UrlCase{"http", "http://a.b", true}, UrlCase{"hyphenated host", "https://store.x-y.invalid", true},
        UrlCase{"bare slash", "https://a.b/", true}, UrlCase{"query", "https://a.b/p?q=1&r=%20", true},
        UrlCase{"blank in path", "https://a.b/with blank", true},
        UrlCase{"dotless host", "https://localhost", false}, UrlCase{"ftp", "ftp://a.b/c", false},
        UrlCase{"upper-case scheme", "HTTP://a.b", false}, UrlCase{"semicolon", "https://a.b/c;d", false},
        UrlCase{"pipe", "https://a.b/c|d", false}, UrlCase{"dollar", "https://a.b/$(x)", false},
        UrlCase{"leading blank", " https://a.b", false}, UrlCase{"empty label", "https://a..b", false},
        UrlCase{"empty", "", false}),
    testsupport::ByName());

}  // namespace
