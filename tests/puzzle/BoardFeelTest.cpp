// What the board does for the hand: a short vibration on a drag start and on a second tap, behind the
// player's switch; a drop on nothing goes home quietly and the tile can be taken again at once.
#include "BoardFixture.h"
#include "platform/android/JavaObject.h"
#include "platform/android/ScriptedJavaObject.h"

namespace {

const Level FirstGuide{GEnum::FormType::Square, 0, 0, true};  // four tiles dealt {0:1, 1:0, 2:3, 3:2}

enum class Gesture { TapOnce, TapTwiceSame, TapTwoTiles, DragOntoTile, DragOffTheBoard };

struct Feel {
    const char* name;
    std::vector<Gesture> gestures;
    bool vibrateOn;
    std::size_t vibrations;
};

class BoardFeelTest : public BoardFixture {
protected:
    BoardFeelTest() {
        platform::JavaRuntime::Reset();
        helper = std::make_shared<platform::ScriptedJavaObject>();
        platform::JavaRuntime::SetStaticField("com.halvren.brynsdk.VantorHelper", "instance", helper);
    }
    ~BoardFeelTest() override { platform::JavaRuntime::Reset(); }
    void Play(Gesture g) {
        switch (g) {
            case Gesture::TapOnce:
                Tap(0);
                break;
            case Gesture::TapTwiceSame:
                Tap(0);
                Tap(0);
                break;
            case Gesture::TapTwoTiles:
                Tap(0);
                Tap(1);
                break;
            case Gesture::DragOntoTile:
                DragTo(0, Centre(1));
                break;
            case Gesture::DragOffTheBoard:
                DragTo(0, {540, 40});
                break;
        }
        Step(0.25);
    }
    std::shared_ptr<platform::ScriptedJavaObject> helper;
};

class VibrationTest : public BoardFeelTest, public ::testing::WithParamInterface<Feel> {};

}  // namespace

TEST_P(VibrationTest, VibratesOnDragStartAndSecondTap) {
    ASSERT_TRUE(Open(FirstGuide));
    StatusUtil::VibrateOn(GetParam().vibrateOn);
    for (Gesture g : GetParam().gestures) Play(g);
    EXPECT_EQ(helper->CallsOf("Vibrate").size(), GetParam().vibrations);
}

INSTANTIATE_TEST_SUITE_P(
    Gestures, VibrationTest,
    ::testing::Values(Feel{"FirstTap", {Gesture::TapOnce}, true, 0},
                      Feel{"SelectedTileTappedAgain", {Gesture::TapTwiceSame}, true, 0},
                      Feel{"SecondTileTapped", {Gesture::TapTwoTiles}, true, 1},
                      Feel{"DragOntoATile", {Gesture::DragOntoTile}, true, 1},
                      Feel{"DragOffTheBoard", {Gesture::DragOffTheBoard}, true, 1},
                      Feel{"SwitchedOff", {Gesture::TapTwoTiles, Gesture::DragOffTheBoard}, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Back in its slot after 0.2 s with no shake, the tile takes the next drag at once and that drag swaps.
TEST_F(BoardFeelTest, ADropOnNothingGoesHomeQuietly) {
    ASSERT_TRUE(Open(Level{GEnum::FormType::Triangle, 0, 9}));  // 24 tiles in two groups
    // A tile of the same group near the board's middle: a dragged tile is kept inside the drag area.
    engine::Vector2 middle{0, 0};
    const auto tiles = Board().TileList();
    for (Tile* t : tiles) middle += Centre(t->RightIndex) / static_cast<float>(tiles.size());
    Tile* partner = nullptr;
    for (Tile* t : tiles)
        if (t->RightIndex != 0 && t->FormIndex == TileAt(0).FormIndex && !t->Fixed() &&
            (!partner ||
             (Centre(t->RightIndex) - middle).Length() < (Centre(partner->RightIndex) - middle).Length()))
            partner = t;
    ASSERT_NE(partner, nullptr);
    const auto before = Board().TilePositionDic();
    const engine::Vector3 slot = Board().TileRightPositionDic().at(TileAt(0).CurrentIndex());
    DragTo(0, {540, 40});
    Step(0.22);
    EXPECT_EQ(Board().TilePositionDic(), before);
    EXPECT_LT((TileAt(0).Transform().LocalPosition() - slot).Length(), 0.01f);
    EXPECT_FALSE(TileAt(0).InRotate) << "the tile shakes and ignores drags";
    EXPECT_EQ(TileAt(0).Transform().localRotationZ, 0.0f);
    DragTo(0, Centre(partner->RightIndex));
    EXPECT_EQ(Board().TilePositionDic().at(0), before.at(partner->RightIndex));
}
