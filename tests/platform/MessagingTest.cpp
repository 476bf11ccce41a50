// The desktop push service: its token kept per install and the poll replies it reads.
#include <gtest/gtest.h>

#include "CaseNames.h"
#include "TempFolder.h"
#include "platform/messaging/DesktopMessaging.h"

namespace {

using platform::DesktopMessaging;

// Feeds reply texts to DesktopMessaging::ParseReply and starts the service twice on one folder.
// Parsing has two levels of failure: a body that is not a JSON list gives no result at all, while
// a bad entry inside a list is only counted as skipped and its neighbours are kept.
struct ReplyCase {
    const char* name;
    const char* body;
    int messages;  // -1: not a reply
    int skipped;
};

class PollReply : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(PollReply, KeepsTheMessagesAndSkipsTheRest) {
    const auto& c = GetParam();
    int skipped = 0;
    auto messages = DesktopMessaging::ParseReply(c.body, &skipped);
    if (c.messages < 0) {
        EXPECT_FALSE(messages.has_value());
        // The skipped count is not compared for a body that is no reply.
        return;
    }
    ASSERT_TRUE(messages.has_value());
    EXPECT_EQ(static_cast<int>(messages->size()), c.messages);
    EXPECT_EQ(skipped, c.skipped);
}

// In "number in data" the first entry holds the number 7 where a text is needed and is skipped;
// the second has empty data, which is allowed, so the result is one message and one skipped.
INSTANTIATE_TEST_SUITE_P(
    Table, PollReply,
    ::testing::Values(ReplyCase{"empty list", "[]", 0, 0}, ReplyCase{"not json", "<html>", -1, 0},
                      ReplyCase{"an object", R"({"data":{}})", -1, 0},
                      ReplyCase{"data only", R"([{"data":{"taskId":"t"}}])", 1, 0},
                      ReplyCase{"with notification",
                                R"([{"from":"s","data":{},"notification":{"title":"T"}}])", 1, 0},
                      ReplyCase{"number in data", R"([{"data":{"taskId":7}},{"data":{}}])", 1, 1},
                      ReplyCase{"no data", R"([{"from":"s"}])", 0, 1},
                      ReplyCase{"notification not an object", R"([{"data":{},"notification":"x"}])", 0, 1},
                      ReplyCase{"title not a text", R"([{"data":{},"notification":{"title":1}}])", 0, 1}),
    testsupport::ByName());

TEST(DesktopMessaging, TheTokenIsKeptAcrossStartsAndGivenAtSubscribe) {
    TempFolder folder("quilbex-messaging");
    std::string first;
    {
        DesktopMessaging messaging({folder.Path(), "", 1, 1000});
        messaging.Subscribe([&first](const std::string& t) { first = t; }, nullptr);
        // The token has to arrive before Subscribe returns, as nothing waits for it here.
        EXPECT_EQ(first.size(), 64u);
    }
    // The first instance is already destroyed, so an equal token can come only from the folder.
    DesktopMessaging again({folder.Path(), "", 1, 1000});
    EXPECT_EQ(again.Token(), first);
}

TEST(DesktopMessaging, MessageFieldsAreRead) {
    auto messages = DesktopMessaging::ParseReply(
        R"([{"from":"sender","data":{"type":"Upgrade","params":"https://a.b/c"},"notification":{"title":"T","body":"B"}}])");
    ASSERT_TRUE(messages && messages->size() == 1);
    const auto& m = messages->front();
    EXPECT_EQ(m.from, "sender");
    EXPECT_EQ(m.data.at("type"), "Upgrade");
    EXPECT_EQ(m.data.at("params"), "https://a.b/c");
    ASSERT_TRUE(m.notification.has_value());
    EXPECT_EQ(m.notification->title, "T");
    EXPECT_EQ(m.notification->body, "B");
}

}  // namespace
