// The whole game started over the shipped data (a fresh data folder, no backend unless a test gives one),
// with helpers to open the menu's popups, tap their parts and read the toast.
#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "GameFixture.h"
#include "app/FirstScene.h"
#include "core/Settings.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "puzzle/GameManager.h"
#include "puzzle/PanelGame.h"
#include "ui/ImgToast.h"
#include "ui/ToastManager.h"
#include "ui/framework/Tarvik.h"

class AppTest : public GameTest {
protected:
    // Starts the game with the shipped settings, changed by `adjust`, and waits for the first level, played
    // again after the tutorial levels (whose tool bar is hidden).
    void Start(const std::function<void(nlohmann::json&)>& adjust = {}) {
        StatusUtil::HighestNormalLevelIndex(5);
        auto settings = Settings::LoadDefault();
        if (adjust) adjust(settings);
        Settings::Set(settings);
        app::BuildFirstScene(Settings::Current());
        ASSERT_TRUE(PumpUntil([] {
            auto* game = Tarvik::GetPanel<PanelGame>();
            return game && game->Data() && !GameManager::Instance().TileList().empty();
        })) << "the first level never opened";
    }
    template <class T>
    T* Open(UIDataPtr data = nullptr) {
        auto* panel = Tarvik::OpenPanel<T>(UILevel::PopUI, std::move(data));
        Frames(2);
        return panel;
    }
    static engine::Object* Part(UIPanel* panel, const std::string& path) {
        auto* o = panel ? panel->GetObject()->Find(path) : nullptr;
        EXPECT_TRUE(o) << "no " << path;
        return o;
    }
    static engine::Vector2 Centre(engine::Object* o) {
        auto r = o->Transform().WorldBounds();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    void Settle() {
        while (engine::EventSystem::Current()->Busy()) Frames(1);
        Frames(1);
    }
    void TapAt(engine::Vector2 at) {
        engine::EventSystem::Current()->Tap(at);
        Settle();
    }
    void Tap(UIPanel* panel, const std::string& path) {
        if (auto* o = Part(panel, path)) TapAt(Centre(o));
    }
    // The pointer moved there without a press, as a hovering mouse.
    void Hover(engine::Vector2 at) {
        engine::Input::FeedPointer(at, false);
        Frames(2);
    }
    void Drag(engine::Vector2 from, engine::Vector2 to) {
        engine::EventSystem::Current()->Drag(from, to, 0.3);
        Settle();
    }
    static bool Active(UIPanel* panel, const std::string& path) {
        auto* o = panel ? panel->GetObject()->Find(path) : nullptr;
        return o && o->ActiveInHierarchy();
    }
    static std::string TextOf(UIPanel* panel, const std::string& path) {
        auto* o = Part(panel, path);
        auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
        return t ? t->GetText() : std::string();
    }
    static std::string ToastText() {
        auto* view = ToastManager::Instance().View();
        return view && view->GetObject()->ActiveInHierarchy() ? view->TextContent->GetText() : std::string();
    }
};
