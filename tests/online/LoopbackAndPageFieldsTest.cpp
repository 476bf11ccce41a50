// A backend on this machine counts as reachable; a puzzle page keeps its puzzles when a field the game never
// reads has an odd type, and still refuses a page whose used fields are wrong.
#include <gtest/gtest.h>

#include "online/NetWorkData.h"
#include "online/NetworkUtil.h"

namespace {

// Checks which backend addresses count as this machine and how much oddness a puzzle page may
// hold. The address table feeds one parameterised test, and another test puts a loopback address
// into the shared DomainName to see what InternetConnected makes of it. The page tests join a
// sound first puzzle to a varied second one and parse both with NetPuzzleResponseData, which shows
// whether one odd entry costs the whole page.
struct AddressCase {
    const char* url;
    bool loopback;
};

class LoopbackAddress : public ::testing::TestWithParam<AddressCase> {};

TEST_P(LoopbackAddress, HostDecides) {
    EXPECT_EQ(NetworkUtil::IsLoopbackAddress(GetParam().url), GetParam().loopback) << GetParam().url;
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, LoopbackAddress,
    ::testing::Values(AddressCase{"http://127.0.0.1:8080/", true}, AddressCase{"http://127.9.3.1/api/", true},
                      AddressCase{"https://localhost/", true}, AddressCase{"http://LOCALHOST:9000", true},
                      AddressCase{"http://[::1]:8080/", true}, AddressCase{"http://user@127.0.0.1/", true},
                      AddressCase{"http://128.0.0.1/", false},
                      AddressCase{"http://127.0.0.1.example.com/", false},
                      AddressCase{"http://example.com/127.0.0.1", false},
                      AddressCase{"http://localhost.example.com/", false},
                      AddressCase{"http://10.0.0.2:8080/", false}, AddressCase{"", false}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(InternetConnected, ALoopbackBackendCountsWithoutAnyNetwork) {
    std::string saved = NetworkUtil::DomainName();
    // The test starts no server on this port, so the address alone has to be enough.
    NetworkUtil::DomainName() = "http://127.0.0.1:1/";
    EXPECT_TRUE(NetworkUtil::InternetConnected());
    NetworkUtil::DomainName() = saved;
}

nlohmann::json Page(nlohmann::json second) {
    nlohmann::json first = {
        {"id", 7},
        {"name", {{"en", "Lake"}}},
        {"data", {{"resource", "http://x/7.jpg"}, {"formType", 2}, {"md5", "abc"}, {"size", 9}}}};
    return {{"code", 0}, {"payload", {{"puzzles", {first, std::move(second)}}}}};
}

TEST(PuzzlePage, OddUnusedFieldsAreDroppedAndThePuzzlesKept) {
    for (auto odd : {nlohmann::json{{"name", 5}}, nlohmann::json{{"attr", {{"tag", 3}}}},
                     nlohmann::json{{"attr", "hot"}, {"name", {1, 2}}}}) {
        nlohmann::json second = {{"id", 8}, {"data", {{"resource", "http://x/8.jpg"}, {"formType", 1}}}};
        second.update(odd);
        NetWorkData::NetPuzzleResponseData page;
        ASSERT_NO_THROW(page.FromJson(Page(second))) << odd.dump();
        ASSERT_TRUE(page.payload && page.payload->puzzles.size() == 2u) << odd.dump();
        EXPECT_EQ(page.payload->puzzles[0].name.at("en"), "Lake");
        EXPECT_EQ(page.payload->puzzles[1].id, 8);
        EXPECT_EQ(page.payload->puzzles[1].data.resource, "http://x/8.jpg");
        EXPECT_EQ(page.payload->puzzles[1].data.formType, 1);
        // Whether attr was absent, an object with a numeric tag or a plain string, it ends up
        // empty.
        EXPECT_TRUE(page.payload->puzzles[1].attr.empty());
    }
}

TEST(PuzzlePage, AWrongUsedFieldStillRefusesThePage) {
    for (auto bad : {nlohmann::json{{"id", "eight"}}, nlohmann::json{{"data", {{"formType", "two"}}}},
                     nlohmann::json{{"data", {{"resource", 4}}}}}) {
        nlohmann::json second = {{"id", 8}};
        // update replaces top-level keys whole, so a bad data object takes the place of the former
        // one instead of being merged into it.
        second.update(bad);
        NetWorkData::NetPuzzleResponseData page;
        EXPECT_ANY_THROW(page.FromJson(Page(second))) << bad.dump();
    }
}

}  // namespace
