// The levelled achievements: levels by threshold, a date and a queued item
// for every level passed, and which queued items the show call takes.
#include "CaseNames.h"
#include "GameFixture.h"
#include "core/LanguageService.h"
#include "core/TemplateService.h"
#include "engine/core/Format.h"
#include "progression/AchievementManager.h"

namespace {

using Type = AchievementManager::AchievementType;
using Item = AchievementManager::AchievementItem;

// Gives each test a fixed clock and a freshly initialised manager, so that unlock dates can be
// compared as plain text.
class AchievementTest : public GameTest {
protected:
    AchievementTest() {
        TemplateService::Instance().Init();
        // One hour past midnight, so advancing by 86400 seconds lands on the very next date,
        // 2026-03-03.
        FixClock(1772409600 + 3600);  // 2026-03-02 01:00 UTC
        AchievementManager::Instance().Init();
    }
    AchievementManager& Manager() { return AchievementManager::Instance(); }
};

// A threshold counts as soon as the value equals it: 49 is level 1 and 50 is level 2. Past the
// last one the level stays at 3, and an empty list gives level 0 for a value of 5.
TEST(AchievementLevel, IsTheCountOfThresholdsReached) {
    const std::vector<float> t{10, 50, 100};
    struct Case {
        float value;
        int level;
    } cases[] = {{0, 0}, {9.5f, 0}, {10, 1}, {49, 1}, {50, 2}, {100, 3}, {1e6f, 3}, {-3, 0}};
    for (const auto& c : cases) EXPECT_EQ(AchievementManager::LevelOf(c.value, t), c.level) << c.value;
    EXPECT_EQ(AchievementManager::LevelOf(5, {}), 0);
}

// One addition of 60 passes two thresholds at once. Each passed level must get its own date, queue
// entry and event, in ascending order, and not just the level finally reached.
TEST_F(AchievementTest, ALevelSkippedOverStillGetsItsDateItemAndEvent) {
    EXPECT_EQ(Manager().Achievement(Type::Complete, 60), 60);
    EXPECT_EQ(Manager().AchievementLevel(Type::Complete), 2);
    EXPECT_EQ(Manager().AchievementUnlockDate(Type::Complete, 1), "2026-03-02");
    EXPECT_EQ(Manager().AchievementUnlockDate(Type::Complete, 2), "2026-03-02");
    // A level not reached yet has an empty date.
    EXPECT_EQ(Manager().AchievementUnlockDate(Type::Complete, 3), "");
    EXPECT_EQ(Manager().Queue(), (std::vector<Item>{{Type::Complete, 1}, {Type::Complete, 2}}));
    EXPECT_EQ(Events("ach_complete"),
              (std::vector<std::string>{"ach_complete {\"ach\":\"1\"}", "ach_complete {\"ach\":\"2\"}"}));

    Advance(86400);
    Manager().Achievement(Type::Complete, 40);  // 100: level 3
    EXPECT_EQ(Manager().AchievementUnlockDate(Type::Complete, 3), "2026-03-03");
    EXPECT_EQ(Manager().AchievementUnlockDate(Type::Complete, 2), "2026-03-02") << "an earlier date stays";
    EXPECT_EQ(Manager().Queue().size(), 3u);
}

// Achievement adds to the stored total and returns the new one, so adding 0 works as a plain read
// that must not create the entry.
TEST_F(AchievementTest, ProgressIsStoredUnderTheTypesNameAndAddingNothingStoresNothing) {
    Manager().Achievement(Type::RichMan, 1500);
    EXPECT_FLOAT_EQ(StatusUtil::Load<float>("RichMan", 0), 1500);
    // Removing the stored value puts the progress back to nothing, so the next large addition
    // passes level 1 a second time. That gives 1 event before and 5 after, 6 in all.
    StatusUtil::Delete("RichMan");
    EXPECT_EQ(Manager().Achievement(Type::RichMan, 0), 0);
    EXPECT_FALSE(StatusUtil::File().Has("RichMan"));
    Manager().Achievement(Type::RichMan, 200000);
    Manager().Achievement(Type::RichMan, 5);
    EXPECT_EQ(Manager().AchievementLevel(Type::RichMan), 5);
    EXPECT_EQ(Events("ach_richman").size(), 6u)
        << "level 1 of 1500, then levels 1 to 5 again, none past the last";
    Manager().ClearAchievement(Type::RichMan);
    EXPECT_EQ(Manager().AchievementLevel(Type::RichMan), 0);
}

// A type without thresholds reports -1, which differs from level 0 of a known type. Its progress
// is still added up and stored.
TEST_F(AchievementTest, ATypeWithoutARowHasNoLevelAndQueuesNothing) {
    EXPECT_EQ(Manager().AchievementLevel(Type::None), -1);
    EXPECT_TRUE(Manager().AchievementLevelArray(Type::None).empty());
    Manager().Achievement(Type::None, 10);
    EXPECT_TRUE(Manager().Queue().empty());
    EXPECT_FLOAT_EQ(StatusUtil::Load<float>("None", 0), 10);
}

// The queue to start from, the types asked for, whether the callback must run, and the queue that
// must remain.
struct ShowCase {
    const char* name;
    std::vector<Item> queued;
    std::vector<Type> asked;
    bool called;
    std::vector<Item> left;
};

class ShowAchievement : public AchievementTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(ShowAchievement, CallsBackOnlyWhenNothingAskedIsQueued) {
    const auto& c = GetParam();
    // Raises each type exactly to the threshold of the wanted level by adding the threshold less
    // the present total, which is read by adding 0. Levels count from 1 and the array from 0,
    // hence the minus one.
    for (const auto& item : c.queued)
        Manager().Achievement(item.Type, Manager().AchievementLevelArray(item.Type).at(item.Level - 1) -
                                             Manager().Achievement(item.Type, 0));
    // Guards the setup: a row whose level cannot be reached without queueing lower ones, such as
    // level 2 alone, would fail here.
    ASSERT_EQ(Manager().Queue(), c.queued);
    bool called = false;
    Manager().ShowAchievement([&] { called = true; }, c.asked);
    EXPECT_EQ(called, c.called);
    EXPECT_EQ(Manager().Queue(), c.left);
}

// An empty list of types is a case of its own: with something queued, the callback does not run
// and the queue is kept. With a type asked, its items are taken and others stay; if none match,
// the callback runs and the queue is untouched.
INSTANTIATE_TEST_SUITE_P(
    Table, ShowAchievement,
    ::testing::Values(ShowCase{"nothing queued", {}, {}, true, {}},
                      ShowCase{"nothing queued, a type asked", {}, {Type::Complete}, true, {}},
                      ShowCase{"queued, none asked", {{Type::Complete, 1}}, {}, false, {{Type::Complete, 1}}},
                      ShowCase{"queued, its type asked",
                               {{Type::Complete, 1}, {Type::RichMan, 1}},
                               {Type::Complete},
                               false,
                               {{Type::RichMan, 1}}},
                      ShowCase{"queued, another type asked",
                               {{Type::RichMan, 1}},
                               {Type::Complete},
                               true,
                               {{Type::RichMan, 1}}}),
    testsupport::ByName());

// A total of 50 queues levels 1 and 2, so exactly one item must survive the predicate.
TEST_F(AchievementTest, DeleteTakesTheMatchingQueuedItems) {
    Manager().Achievement(Type::Complete, 50);
    Manager().DeleteInAchievementList([](const Item& i) { return i.Level == 1; });
    EXPECT_EQ(Manager().Queue(), (std::vector<Item>{{Type::Complete, 2}}));
}

TEST_F(AchievementTest, TextsAreReadByTypeAndLevel) {
    LanguageService::Instance().InitText();
    const Item item{Type::RichMan, 2};
    EXPECT_EQ(Manager().AchievementIconName(item), "img_richman_2");
    EXPECT_EQ(Manager().AchievementTitle(item),
              LanguageService::Instance().GetText("achievement_richman_2_title"));
    EXPECT_EQ(Manager().AchievementSectionTitle(Type::Complete),
              LanguageService::Instance().GetText("achievement_complete_section_title"));
    // The content text is shared by the levels of a type, and the number filled in for level 2 is
    // 5000.
    EXPECT_EQ(Manager().AchievementContent(item),
              engine::Format(LanguageService::Instance().GetText("achievement_richman_content"), 5000.0f));
    // The comparison above would also hold for a text with no place for the number, so the number
    // itself is looked for.
    EXPECT_NE(Manager().AchievementContent(item).find("5000"), std::string::npos);
}

}  // namespace
