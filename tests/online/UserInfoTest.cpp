// The player's statistics: login streaks by the player's own calendar days, the completion counters, the
// refreshed fields and the stored record.
#include "CaseNames.h"
#include "CoreDataFixture.h"
#include "GameFixture.h"
#include "core/GEvent.h"
#include "online/UserInfoManager.h"

namespace {

constexpr double Mar2 = 1772409600;  // 2026-03-02 00:00 UTC

struct Start {
    int day, hour;  // local, days after 2026-03-02
};

// The three numbers are expected after the last start: the current streak, the longest one so far,
// and the count of different days with a start.
struct LoginCase {
    const char* name;
    int offsetMinutes;
    std::vector<Start> starts;
    int streak, longest, days;
};

class UserInfoTest : public GameTest {
protected:
    // Has to run before At, which uses the offset to turn local time into UTC. The empty change
    // list gives a zone with one fixed offset.
    void Zone(int offsetMinutes) {
        _offset = offsetMinutes;
        // The clock reads _now on every call, so At can move the time later without installing a
        // new clock.
        TimeTool::SetClock([this] { return _now; });
        TimeTool::SetTimeZone(
            std::make_shared<TransitionZone>(offsetMinutes, std::vector<TransitionZone::Change>{}));
    }
    // Subtracting the offset turns local time into UTC. At UTC+9, day 0 at 22:00 becomes 13:00 UTC
    // and day 1 at 7:00 becomes 22:00 UTC of that same day, which is how two local days can share
    // one UTC day.
    void At(Start s) { _now = Mar2 + s.day * 86400.0 + s.hour * 3600.0 - _offset * 60.0; }
    // A new run of the app: the statistics read from the save file and the start counted.
    const UserInfoData& Launch() {
        // The restart comes first, so Init has to find the earlier numbers in the saved state and
        // not in a manager still in memory.
        Restart();
        UserInfoManager::Instance().Init();
        return UserInfoManager::Instance().Data();
    }
    int _offset = 0;
};

class LoginDays : public UserInfoTest, public ::testing::WithParamInterface<LoginCase> {};

// Launches the app once per start and checks only the end state. For starts on days 0, 1, 2 and 5
// the streak climbs to 3, the gap drops it to 1, the longest stays 3 and the day count reaches 4.
TEST_P(LoginDays, StreakLongestAndDays) {
    const auto& c = GetParam();
    Zone(c.offsetMinutes);
    for (const auto& s : c.starts) {
        At(s);
        Launch();
    }
    const auto& d = UserInfoManager::Instance().Data();
    EXPECT_EQ(d.continuous_login_days, c.streak);
    EXPECT_EQ(d.max_continuous_login_days, c.longest);
    EXPECT_EQ(d.lt_login_days, c.days);
    EXPECT_EQ(d.last_open_time, static_cast<std::int32_t>(_now));
}

INSTANTIATE_TEST_SUITE_P(
    Table, LoginDays,
    ::testing::Values(LoginCase{"first start, UTC+9", 540, {{0, 12}}, 1, 1, 1},
                      LoginCase{"three days, UTC+9", 540, {{0, 12}, {1, 12}, {2, 12}}, 3, 3, 3},
                      LoginCase{"three days, UTC-5", -300, {{0, 12}, {1, 12}, {2, 12}}, 3, 3, 3},
                      LoginCase{"two-day gap, UTC+9", 540, {{0, 12}, {1, 12}, {2, 12}, {5, 12}}, 1, 3, 4},
                      LoginCase{"two-day gap, UTC-5", -300, {{0, 12}, {1, 12}, {2, 12}, {5, 12}}, 1, 3, 4},
                      // Morning and late evening fall on two UTC days here, but on one local day.
                      LoginCase{"morning and evening, UTC-5", -300, {{0, 8}, {0, 21}}, 1, 1, 1},
                      LoginCase{"evening then next morning, UTC-5", -300, {{0, 21}, {1, 8}}, 2, 2, 2},
                      // Late evening and the next morning share a UTC day here, but are two local days.
                      LoginCase{"evening then next morning, UTC+9", 540, {{0, 22}, {1, 7}}, 2, 2, 2},
                      LoginCase{"morning and evening, UTC+9", 540, {{0, 7}, {0, 23}}, 1, 1, 1}),
    testsupport::ByName());

TEST_F(UserInfoTest, TwoStartsOnOneDayChangeOnlyTheLastOpenTime) {
    Zone(-300);
    At({0, 8});
    // A copy, not a reference, because the second launch restarts the app and these values are
    // needed afterwards.
    UserInfoData first = Launch();
    At({0, 22});
    UserInfoData second = Launch();
    EXPECT_NE(first.last_open_time, second.last_open_time);
    // Levels out the one field that may differ, so comparing the JSON texts covers all the others
    // at once.
    first.last_open_time = second.last_open_time;
    EXPECT_EQ(first.ToJson(), second.ToJson());
}

TEST_F(UserInfoTest, CompletedLevelsCountByDifficultyAndOtherValuesCountNothingButSave) {
    Zone(0);
    Launch();
    auto& info = UserInfoManager::Instance();
    // One, two and three calls per difficulty, so counters that were mixed up would show.
    for (int difficulty : {0, 1, 1, 2, 2, 2}) info.AddCompleteLevelCpl(difficulty);
    // Wipes the stored text while the manager keeps its counts. The right numbers can be read back
    // below only if the calls with 3 and -1 write the record again, even though they count
    // nothing.
    StatusUtil::UserInfoData("{}");
    info.AddCompleteLevelCpl(3);
    info.AddCompleteLevelCpl(-1);
    auto stored = UserInfoData::FromJson(StatusUtil::UserInfoData());
    EXPECT_EQ(stored.normal_cpl, 1);
    EXPECT_EQ(stored.hard_cpl, 2);
    EXPECT_EQ(stored.expert_cpl, 3);
}

TEST_F(UserInfoTest, TheRefreshCopiesThePersistedValues) {
    Zone(0);
    Launch();
    // Level indexes start at 0 while max_lv counts from 1, so index 0 is expected as 1.
    StatusUtil::HighestNormalLevelIndex(0);
    StatusUtil::Coin(345);
    StatusUtil::lt_lv_count(12);
    StatusUtil::lt_currency_use(700);
    StatusUtil::GotPhotoFrameIdList({3, 5});
    StatusUtil::CurUsingPhotoFrameId(5);
    UserInfoManager::Instance().UpdateUserProperties();
    auto stored = UserInfoData::FromJson(StatusUtil::UserInfoData());
    EXPECT_EQ(stored.max_lv, 1);
    EXPECT_EQ(stored.currency_count, 345);
    EXPECT_EQ(stored.lt_lv_count, 12);
    EXPECT_EQ(stored.lt_currency_use, 700);
    // The number of frames owned, here the two ids 3 and 5, while frame_ID holds the id of the one
    // in use.
    EXPECT_EQ(stored.frame_unlock, 2);
    EXPECT_EQ(stored.frame_ID, 5);
    EXPECT_EQ(stored.max_sepcial_lv, 0);
}

TEST_F(UserInfoTest, TheRecordIsJsonWithItsKeysInFieldOrder) {
    UserInfoData d;
    d.max_lv = 4;
    d.collection_get = 2;
    EXPECT_EQ(
        d.ToJson(),
        "{\"max_lv\":4,\"max_sepcial_lv\":0,\"lt_lv_count\":0,\"currency_count\":0,\"lt_currency_use\":0,"
        "\"last_open_time\":0,\"continuous_login_days\":0,\"max_continuous_login_days\":0,"
        "\"lt_login_days\":0,\"normal_cpl\":0,\"hard_cpl\":0,\"expert_cpl\":0,\"frame_unlock\":0,"
        "\"background_unlock\":0,\"efx_unlock\":0,\"frame_ID\":0,\"background_ID\":0,\"efx_ID\":0,"
        "\"hint_use\":0,\"preview_use\":0,\"collection_get\":2}");
    // A round trip through text must lose nothing; the next two lines cover a record with a single
    // key and text that cannot be parsed, which yields a default record instead of an exception.
    EXPECT_EQ(UserInfoData::FromJson(d.ToJson()).ToJson(), d.ToJson());
    EXPECT_EQ(UserInfoData::FromJson("{\"hint_use\":3}").hint_use, 3);
    EXPECT_EQ(UserInfoData::FromJson("[broken").ToJson(), UserInfoData().ToJson());
}

TEST_F(UserInfoTest, QuittingSavesTheRecord) {
    Zone(0);
    Launch();
    UserInfoManager::Instance().AddHintUseValue();
    // Wipes the stored copy, so the hint count of 1 can only come back through the save made on
    // the quit event.
    StatusUtil::UserInfoData("{}");
    engine::EventBus::Global().Send(GEvent_Application_Quit{});
    EXPECT_EQ(UserInfoData::FromJson(StatusUtil::UserInfoData()).hint_use, 1);
}

}  // namespace
