// Values from outside the game (the save file, the backend, the agent's peer, shipped files) that lie outside
// what the game can show: each is refused where it enters.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "CatalogueFixture.h"
#include "CoreDataFixture.h"
#include "NetWait.h"
#include "WorldTest.h"
#include "engine/automation/AutomationAgent.h"
#include "engine/resources/ViewTemplate.h"
#include "engine/ui/Image.h"
#include "online/NetWorkData.h"
#include "puzzle/NetImgUtil.h"
#include "puzzle/SaveData.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// ---- the save file ----

TEST_F(StatusTest, OutOfRangeValuesReadTheirDefaultWithAnErrorLine) {
    struct Case {
        const char* key;
        std::int64_t stored;
        bool wide;  // kept as int64
    };
    // Values on both sides of the ranges: negatives, the largest number of each width, and 2, the
    // first mode above the highest one kept below.
    const Case cases[] = {
        {"CurrentNormalLevelIndex", -5, true},
        {"CurrentNormalLevelIndex", std::numeric_limits<std::int64_t>::max(), true},
        {"HighestNormalLevelIndex", -1, true},
        {"CurrentSpecialLevelIndex", -2, true},
        {"CurrentDiffIndex", std::numeric_limits<std::int32_t>::max(), false},
        {"CurrentDiffIndex", -1, false},
        {"CurrentGameMode", -7, false},
        {"CurrentGameMode", 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
        // The value has to be stored in the width in which it is read back. It goes straight into
        // the file object, past the named properties.
        if (c.wide)
            StatusUtil::File().Set<std::int64_t>(c.key, c.stored);
        else
            StatusUtil::File().Set<std::int32_t>(c.key, static_cast<std::int32_t>(c.stored));
        Restart();
        ErrorLines lines;
        // value() throws for a key without a range, so a key added to the cases needs one in
        // StatusConfig.
        const StatusConfig::Range range = StatusConfig::ValueRange(c.key).value();
        // The default passed in is the bottom of the range. A load that pulled a large number down
        // to the top of the range would give another value and fail the check.
        std::int64_t read = c.wide
                                ? StatusUtil::Load<std::int64_t>(c.key, range.Min)
                                : StatusUtil::Load<std::int32_t>(c.key, static_cast<std::int32_t>(range.Min));
        EXPECT_EQ(read, range.Min);
        EXPECT_TRUE(lines.Any(std::string(c.key) + " holds")) << lines.All();
    }
    // The named properties read through the same check.
    StatusUtil::File().Set<std::int64_t>("CurrentNormalLevelIndex", -5);
    StatusUtil::File().Set<std::int32_t>("CurrentGameMode", -7);
    Restart();
    // The properties take their own defaults from StatusConfig, so these are compared with its
    // constants and not with the range.
    EXPECT_EQ(StatusUtil::CurrentNormalLevelIndex(), StatusConfig::CurrentNormalLevelIndex);
    EXPECT_EQ(StatusUtil::CurrentGameMode(), StatusConfig::CurrentGameMode);
    // Values inside the range are kept.
    StatusUtil::CurrentNormalLevelIndex(19);
    StatusUtil::CurrentGameMode(1);
    Restart();
    EXPECT_EQ(StatusUtil::CurrentNormalLevelIndex(), 19);
    EXPECT_EQ(StatusUtil::CurrentGameMode(), 1);
}

TEST(GameRecord, ANumberOutsideItsFieldIsNoRecord) {
    const std::string good =
        R"({"Status":1,"DiffIndex":0,"FormType":0,"TilePositionDic":{"0":1,"1":0},"GamingTime":1,)"
        R"("LevelVersion":1000,"Type":0,"ID":12})";
    // The unchanged text must parse, or the refusals below would prove nothing. Each bad text
    // differs from it in one number.
    ASSERT_TRUE(SaveData::FromJson(good));
    // Several of these would look harmless if cut to 32 bits: 4294967296 is 2^32 and would become
    // 0, the value the good record holds, and -2147483649 would wrap to 2147483647.
    const std::pair<const char*, const char*> bad[] = {
        {"\"Status\":1", "\"Status\":1e70"},           {"\"DiffIndex\":0", "\"DiffIndex\":2.5"},
        {"\"FormType\":0", "\"FormType\":4294967296"}, {"\"0\":1", "\"0\":-2147483649"},
        {"\"ID\":12", "\"ID\":18446744073709551615"},
    };
    for (const auto& [from, to] : bad) {
        std::string text = good;
        // The text to replace must occur in `good`; otherwise find gives npos and replace throws.
        text.replace(text.find(from), std::string(from).size(), to);
        SCOPED_TRACE(text);
        EXPECT_FALSE(SaveData::FromJson(text));
    }
}

// ---- backend replies ----

std::string Page(const std::string& puzzle) {
    // Puts the record under test between two good ones with the ids 1 and 3, so a fault that
    // spreads to a neighbour or shifts the list shows up.
    return R"({"result":true,"payload":{"puzzles":[{"id":1,"data":{"formType":0,"levelType":0}},)" + puzzle +
           R"(,{"id":3,"data":{"formType":1,"levelType":0}}]}})";
}

TEST(BackendRecords, ANumberOutsideItsFieldMakesOnlyThatRecordInvalid) {
    // 4294967298 is 2^32 + 2 and would pass for id 2 if cut to 32 bits. The other rows go beyond
    // the id's range at both ends, or use a fraction, an unknown type or a size too large.
    const char* bad[] = {
        R"({"id":9223372036854775807,"data":{"formType":0}})",
        R"({"id":-9223372036854775808,"data":{"formType":0}})",
        R"({"id":4294967298,"data":{"formType":0}})",
        R"({"id":2,"data":{"formType":2147483647,"levelType":-5}})",
        R"({"id":2,"data":{"formType":0,"levelType":7}})",
        R"({"id":2,"data":{"formType":-2}})",
        R"({"id":2,"data":{"formType":0,"size":18446744073709551615}})",
        R"({"id":2.5,"data":{"formType":0}})",
    };
    for (const char* puzzle : bad) {
        SCOPED_TRACE(puzzle);
        ErrorLines errors;
        NetWorkData::NetPuzzleResponseData reply;
        // Every page is valid JSON, and the parser keeps even 18446744073709551615 as an unsigned
        // number. The refusal thus has to come from FromJson.
        reply.FromJson(json::parse(Page(puzzle)));
        ASSERT_TRUE(reply.payload);
        const auto& list = reply.payload->puzzles;
        ASSERT_EQ(list.size(), 3u);  // the place stays, so the records after it keep their levels
        EXPECT_TRUE(list[0].Valid);
        EXPECT_FALSE(list[1].Valid);
        EXPECT_TRUE(list[2].Valid);
        EXPECT_EQ(list[2].id, 3);
        EXPECT_TRUE(errors.Any("left out")) << errors.All();
    }
    NetWorkData::NetPuzzleResponseData fine;
    // The counterpart: the largest 32-bit id is still accepted, so the check must not stop one
    // short of the limit.
    fine.FromJson(json::parse(Page(R"({"id":2147483647,"data":{"formType":4,"levelType":2}})")));
    EXPECT_TRUE(fine.payload->puzzles[1].Valid);
    EXPECT_EQ(fine.payload->puzzles[1].id, 2147483647);
}

class InvalidRecordMerge : public CatalogueFixture {};

// The invalid record sits in the middle. The third puzzle must still land on level 2 and not move
// up to level 1, which keeps the entry it had before.
TEST_F(InvalidRecordMerge, AnInvalidRecordLeavesItsLevelAsItWas) {
    LevelManager::Instance().Init();
    const auto before = Memory();
    auto first = Puzzle(501), second = Puzzle(502), third = Puzzle(503);
    second.Valid = false;
    ASSERT_EQ(MergeAndWait(0, 0, {first, second, third}), true);
    auto after = Memory();
    const std::pair<int, std::int64_t> level0{0, 0}, level1{0, 1}, level2{0, 2};
    EXPECT_EQ(after[level0].first, 501);
    EXPECT_EQ(after[level1], before.at(level1));
    EXPECT_EQ(after[level2].first, 503);
    // Memory and the database must agree after the merge, for the skipped level as well.
    EXPECT_EQ(Disk(), after);
}

// ---- the agent's peer ----

class HostileAgent : public WorldTest {
protected:
    HostileAgent() { agent = World().CreateObject("Agent")->AddComponent<engine::AutomationAgent>(); }
    std::optional<json> Run(const std::string& line) {
        auto reply = std::make_shared<std::optional<json>>();  // outlives the call: a wait replies later
        agent->Execute(line, [reply](const json& j) { *reply = j; });
        // Empty when no reply has come by the time Execute returns, as for a wait that has
        // started. A refusal is there at once.
        return *reply;
    }
    engine::AutomationAgent* agent = nullptr;
};

TEST_F(HostileAgent, WaitsAndDragsBeyondTheCapAreRefused) {
    // 1e308 and 1e300 still fit a double, so the text parses and the cap has to refuse them.
    // 3600.5 lies just above the 3600 seconds accepted at the end.
    const char* lines[] = {
        R"({"cmd":"wait","seconds":1e308})",
        R"({"cmd":"wait","seconds":3600.5})",
        R"({"cmd":"drag","from":[0,0],"to":[5,5],"seconds":1e300})",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        auto reply = Run(line);
        ASSERT_TRUE(reply);
        EXPECT_FALSE((*reply)["ok"]);
        // A refused command must not leave a wait or drag running behind its error reply.
        EXPECT_FALSE(agent->Busy());
    }
    Run(R"({"cmd":"wait","seconds":3600})");
    EXPECT_TRUE(agent->Busy());
}

TEST_F(HostileAgent, AScreenshotReplacesALinkPlantedUnderItsName) {
    TempFolder shots, outside;
    const std::string target = outside / "victim.txt";
    std::ofstream(target) << "precious";
    fs::create_symlink(target, shots / "shot.png");
    agent->SetScreenshotFolder(shots.Path());
    // An ofstream follows links. If the path handed over still led through the planted link,
    // "pixels" would end up in victim.txt.
    agent->SetScreenshotHandler([](const std::string& path, std::string&) {
        std::ofstream(path) << "pixels";
        return true;
    });
    auto reply = Run(R"({"cmd":"screenshot","file":"shot.png"})");
    ASSERT_TRUE(reply);
    EXPECT_TRUE((*reply)["ok"]);
    std::ifstream victim(target), shot(shots / "shot.png");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(victim), {}), "precious");
    EXPECT_FALSE(fs::is_symlink(shots / "shot.png"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(shot), {}), "pixels");
}

// Returns a descriptor the caller must close, or -1. The kernel completes the connection for a
// listening port, so this does not hang although the agent runs on the same thread and has not
// accepted yet.
int Connect(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

TEST_F(HostileAgent, AClientThatHangsUpMidWaitIsForgottenAndTheNextIsServed) {
    // Port 0 lets the system choose a free port. Switching the agent off and on makes it listen
    // anew with that setting, and Port() then tells the number chosen.
    agent->SetPort(0);
    agent->SetEnabled(false);
    agent->SetEnabled(true);
    ASSERT_GT(agent->Port(), 0);
    int first = Connect(agent->Port());
    ASSERT_GE(first, 0);
    const std::string wait = "{\"cmd\":\"wait\",\"seconds\":3000}\n";
    ASSERT_EQ(::send(first, wait.data(), wait.size(), 0), static_cast<ssize_t>(wait.size()));
    // The agent works during frames, so the test has to run them itself. The loop gives up after
    // 1000 rounds, at least two seconds.
    for (int i = 0; i < 1000 && !agent->Busy(); ++i) {
        usleep(2000);
        Frames(1);
    }
    // The wait must be running before the client hangs up; otherwise the test would not cover a
    // hang-up in the middle of one.
    ASSERT_TRUE(agent->Busy());
    ::close(first);
    int second = Connect(agent->Port());
    ASSERT_GE(second, 0);
    const std::string tree = "{\"cmd\":\"focus\",\"focus\":true}\n";
    ASSERT_EQ(::send(second, tree.data(), tree.size(), 0), static_cast<ssize_t>(tree.size()));
    std::string got;
    // Without this 20 ms limit, recv would block the thread that has to run the frames in which
    // the reply is made.
    timeval timeout{0, 20'000};
    ::setsockopt(second, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    // Game time is frozen: only dropping the first client's wait lets the second one through.
    for (int i = 0; i < 500 && got.find('\n') == std::string::npos; ++i) {
        usleep(2000);
        Frames(1);
        char buf[256];
        ssize_t n = ::recv(second, buf, sizeof buf, 0);
        // A timeout gives -1 and a closed connection 0; neither adds anything. A reply may come in
        // pieces, so the loop goes on until the newline that ends it.
        if (n > 0) got.append(buf, static_cast<std::size_t>(n));
    }
    EXPECT_NE(got.find("\"ok\":true"), std::string::npos) << got;
    EXPECT_FALSE(agent->Busy());
    ::close(second);
    agent->SetEnabled(false);
}

// ---- shipped files ----

class OddShippedFiles : public CatalogueFixture {};

TEST_F(OddShippedFiles, APictureThatIsAFolderReportsNoPicture) {
    TempFolder pictures;
    GameConfig::ImageLocalPath = pictures.Path();
    // The name exists, so a check for existence passes; the failure comes when the folder is read
    // as a picture.
    fs::create_directories(pictures / "1.jpg");
    Catch<NetImgUtil::Picture> done;
    NetImgUtil::GetTextureInLocalAsyn(0, done.Callback());
    auto picture = done.WaitPumping([this] { Pump(); });
    // Two levels: the outer value tells that the callback ran, the inner one, checked last, that
    // it brought no picture.
    ASSERT_TRUE(picture) << "the callback must run";
    EXPECT_EQ(done.Calls(), 1u);
    EXPECT_FALSE(*picture);
}

TEST_F(OddShippedFiles, AnUndecodableSpriteCostsOnlyItsPicture) {
    TempFolder root;
    fs::create_directories(root / "sprites");
    std::ofstream(root / "sprites/broken.png") << "not a png";
    ::setenv("QUILBEX_DATA_ROOT", root.Path().c_str(), 1);
    ErrorLines errors;
    std::string error;
    // Two layouts that differ in their sprite: "broken" has a file that cannot be decoded and
    // costs the picture alone, while "absent" has no file and makes the whole build fail.
    auto* built = engine::ViewTemplate::Build(
        json::parse(R"({"name":"P","components":[{"type":"Image","sprite":"broken"}]})"), nullptr, nullptr,
        &error);
    auto* missing = engine::ViewTemplate::Build(
        json::parse(R"({"name":"Q","components":[{"type":"Image","sprite":"absent"}]})"), nullptr, nullptr,
        &error);
    ::unsetenv("QUILBEX_DATA_ROOT");
    // The variable is unset before the first ASSERT, so a failure here cannot leave later tests
    // with this data root.
    ASSERT_TRUE(built) << error;
    EXPECT_FALSE(built->GetComponent<engine::Image>()->GetSprite());
    EXPECT_TRUE(errors.Any("shown without it")) << errors.All();
    EXPECT_FALSE(missing) << "a name no sprite has stays a fault of the layout";
}

}  // namespace
