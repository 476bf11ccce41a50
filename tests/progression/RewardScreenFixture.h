// The real start-up over a fresh data folder, playing level 1, with helpers to open the reward popups and
// tap their buttons.
#pragma once
#include <chrono>
#include <iostream>
#include <thread>

#include "GameFixture.h"
#include "app/FirstScene.h"
#include "core/RandomSource.h"
#include "core/ScriptedRandom.h"
#include "core/Settings.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Text.h"
#include "progression/ItemTool.h"
#include "progression/PanelPopRewardData.h"
#include "puzzle/GameManager.h"
#include "puzzle/PanelGame.h"
#include "ui/framework/Tarvik.h"

class RewardScreenTest : public GameTest {
protected:
    RewardScreenTest() {
        Settings::Set(Settings::LoadDefault());
        app::BuildFirstScene(Settings::Current());
        // The reward popup's own flights are its tests' business: here no popup opens, so the grant is added
        // and completes at once and the popups under test go on as they do when it closes.
        ItemTool::SetRewardPopupOpener([this](std::shared_ptr<PanelPopRewardData> data) -> UIPanel* {
            rewards.push_back(data->RewardItem);
            return nullptr;
        });
    }
    ~RewardScreenTest() override {
        ItemTool::SetRewardPopupOpener(nullptr);
        RandomSource::ResetForTests();
        if (HasFailure())
            for (const auto& line : logs.Lines()) std::cerr << line << "\n";
    }

    bool Playing(std::int64_t index) {
        auto* p = Tarvik::GetPanel<PanelGame>();
        return p && p->Data() && p->Data()->LevelData && p->Data()->LevelData->Index == index &&
               !GameManager::Instance().TileList().empty();
    }
    void OpenFirstLevel() {
        ASSERT_TRUE(PumpUntil([this] { return Playing(0); })) << "level 1 never opened";
    }
    // Level 2, past the first level's tutorial, which hides the tool bar: level 1 ends through its popup.
    void OpenSecondLevel() {
        OpenFirstLevel();
        GameManager::Instance().Skip();
        UIPanel* popup = nullptr;
        ASSERT_TRUE(PumpUntil([&] {
            popup = Tarvik::GetPanel("PanelPopComplete");
            return popup && Shown(popup, "GCBtnBg/BtnNext") && Tarvik::GetPointEnable();
        }));
        Step(1);
        Tap(popup, "GCBtnBg/BtnNext");
        ASSERT_TRUE(PumpUntil([this] { return Playing(1); }));
        Step(0.5);
    }
    std::shared_ptr<ScriptedRandom> Script(std::deque<int> ints) {
        auto r = std::make_shared<ScriptedRandom>(std::move(ints));
        RandomSource::SetShared(r);
        return r;
    }
    // What the reward popup was asked to show, in order.
    std::vector<std::shared_ptr<RewardItem>> rewards;

    static engine::Object* Find(UIPanel* panel, const char* path) {
        return panel ? panel->GetObject()->Find(path) : nullptr;
    }
    static std::string TextOf(UIPanel* panel, const char* path) {
        auto* o = Find(panel, path);
        auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
        return t ? t->GetText() : std::string("<none>");
    }
    static bool Shown(UIPanel* panel, const char* path) {
        auto* o = Find(panel, path);
        return o && o->ActiveInHierarchy();
    }
    void Tap(UIPanel* panel, const char* path) {
        auto* o = Find(panel, path);
        ASSERT_TRUE(o) << path;
        auto c = o->Transform().WorldBounds();
        engine::EventSystem::Current()->Tap({c.x + c.width / 2, c.y + c.height / 2});
        while (engine::EventSystem::Current()->Busy()) Frames(1);
        Frames(1);
    }
};
