// A small game screen around the board: a canvas, the board scaled to it, the tile layer, a loader, a clock;
// helpers that build a level, tap and drag tiles by index and read the board.
#pragma once
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "CoreDataFixture.h"
#include "core/GEvent.h"
#include "core/GameConfig.h"
#include "core/StatusUtil.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Screen.h"
#include "puzzle/BoardGeometry.h"
#include "puzzle/GameManager.h"
#include "puzzle/LevelManager.h"

class TestBoardScreen : public GameBoardHost {
public:
    engine::Object* board = nullptr;
    engine::Object* tileLayer = nullptr;
    engine::ResLoader loader;
    std::shared_ptr<engine::LifeToken> life = std::make_shared<engine::LifeToken>();
    std::weak_ptr<engine::LifeToken> LifeOf() const override { return life; }
    double timer = 0;
    bool paused = true;
    bool restored = false;
    bool guideLevel = false;
    int completions = 0;
    int outOfSteps = 0;

    engine::Object* TileLayer() override { return tileLayer; }
    engine::ResLoader& Loader() override { return loader; }
    std::array<engine::Vector3, 4> TileDragCorners() const override {
        return BoardGeometry::DragArea({1080, 1920}, board->Transform().Position(), {1, 1, 1});
    }
    bool GuideLevel() const override { return guideLevel; }
    double GameTimer() const override { return timer; }
    void SetGameTimer(double seconds) override { timer = seconds; }
    void PauseGame() override { paused = true; }
    void ContinueGame() override { paused = false; }
    void SetIsRestore(bool r) override { restored = r; }
    void GameCompleta() override { ++completions; }
    void ShowOutOfSteps() override { ++outOfSteps; }
    // The tutorial hand the board points, when a test gives it one; the screen's tutorial states entered.
    engine::Object* hand = nullptr;
    std::vector<int> sideSteps;
    int captionHides = 0;
    int heartsShown = -1;
    engine::Object* GuideHand() override { return hand; }
    void SideGuideStep(int state) override { sideSteps.push_back(state); }
    void HideGuideCaption() override { ++captionHides; }
    void InitHearts(int maxHeart) override { heartsShown = maxHeart; }
};

// The form's name, for case names.
inline const char* FormName(GEnum::FormType form) {
    switch (form) {
        case GEnum::FormType::Square:
            return "Square";
        case GEnum::FormType::Hexagon:
            return "Hexagon";
        case GEnum::FormType::Triangle:
            return "Triangle";
        case GEnum::FormType::Trapezoid:
            return "Trapezoid";
        case GEnum::FormType::Jigsaw:
            return "Jigsaw";
        case GEnum::FormType::Defalut:
            break;
    }
    return "Default";
}

struct Level {
    GEnum::FormType form = GEnum::FormType::Square;
    int diff = 0;
    std::int32_t id = 7;
    bool guide = false;
};

class BoardFixture : public StatusTest {
protected:
    BoardFixture() {
        GameConfig::GamingDataSavePath = folder / "MainGame/GamingData.txt";
        engine::Screen::SetSize(1080, 1920);
        engine::Input::Reset();
        engine::Object* root = World().CreateObject("UIRoot");
        root->AddComponent<engine::Canvas>();
        auto* scaler = root->AddComponent<engine::CanvasScaler>();
        scaler->SetReferenceResolution({1080, 1920});
        root->AddComponent<engine::GraphicRaycaster>();
        screen.board = root->CreateChild("RTBoard");
        screen.board->Transform().sizeDelta = GameConfig::LevelBgSize;
        float s = BoardGeometry::BoardScale({1080, 1920});
        screen.board->Transform().localScale = {s, s, 1};
        screen.tileLayer = screen.board->CreateChild("RTTile");
        screen.tileLayer->Transform().Stretch();
        Frames(1);
    }

    // Builds the level as the game screen does: board, tile views, the set-up count.
    bool Open(Level level, std::string* error = nullptr) {
        auto data = std::make_shared<PanelGameData>();
        data->DiffIndex = level.diff;
        data->LevelData = std::make_shared<LevelData>();
        data->LevelData->ID = level.id;
        data->LevelData->Index = 0;
        data->LevelData->FormType = level.form;
        data->Texture = std::make_shared<engine::Texture>(
            engine::Bitmap::FromRgba(4, 4, std::vector<std::uint8_t>(64, 200)));
        screen.guideLevel = level.guide;
        opened = data;
        if (!Board().InitGame(&screen, data, error)) return false;
        Board().InitTileViews();
        Board().CheckComplete(nullptr);
        Frames(1);
        return true;
    }

    // A saved normal game with this arrangement, so that the next Open of that level restores it.
    void SaveArrangement(Level level, int version, std::map<std::int32_t, std::int32_t> dic,
                         double time = 0) {
        SaveData save;
        save.FormType = level.form;
        save.DiffIndex = level.diff;
        save.ID = level.id;
        save.LevelVersion = version;
        save.GamingTime = time;
        save.TilePositionDic = std::move(dic);
        LevelManager::Instance().SaveGamingData(save);
    }
    // All tiles home but the listed pairs, each pair exchanged.
    static std::map<std::int32_t, std::int32_t> Swapped(int tiles, std::vector<std::pair<int, int>> pairs) {
        std::map<std::int32_t, std::int32_t> dic;
        for (int i = 0; i < tiles; ++i) dic[i] = i;
        for (auto [a, b] : pairs) {
            dic[a] = b;
            dic[b] = a;
        }
        return dic;
    }

    GameManager& Board() { return GameManager::Instance(); }
    Tile& TileAt(int i) { return *Board().TileList().at(static_cast<std::size_t>(i)); }
    bool InPlace(int i) { return Board().TilePositionDic().at(i) == i; }
    engine::Vector2 Centre(int i) {
        engine::Vector3 c = TileAt(i).ColliderWorldCenter();
        return {c.x, c.y};
    }
    void Tap(int i) {
        engine::EventSystem::Current()->Tap(Centre(i));
        Frames(2);
    }
    // Drags tile i from its outline centre to `to` over `seconds`, then lets go.
    void DragTo(int i, engine::Vector2 to, double seconds = 0.2) {
        engine::EventSystem::Current()->Drag(Centre(i), to, seconds);
        while (engine::EventSystem::Current()->Busy()) Frames(1);
    }
    std::string ReadSave() { return ReadFile(GameConfig::GamingDataSavePath); }

    TestBoardScreen screen;
    // What the last Open handed the board.
    std::shared_ptr<PanelGameData> opened;
};
