// A world with the screen set, a root canvas (scaler and raycaster) and helpers to place graphics on it.
#pragma once
#include <string>

#include "WorldTest.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"

// The centre of the default 1080 x 1920 screen.
inline constexpr engine::Vector2 Centre{540, 960};

class UiTest : public WorldTest {
protected:
    UiTest() {
        engine::Screen::SetSize(1080, 1920);
        engine::Input::Reset();
    }

    // A root canvas matched to a 1080 x 1920 reference; with the default screen one unit is one pixel.
    engine::Object* MakeCanvas(const std::string& name, int sortingOrder = 0, float match = 0) {
        engine::Object* o = World().CreateObject(name);
        auto* canvas = o->AddComponent<engine::Canvas>();
        canvas->SetSortingOrder(sortingOrder);
        auto* scaler = o->AddComponent<engine::CanvasScaler>();
        scaler->SetReferenceResolution({1080, 1920});
        scaler->SetMatchWidthOrHeight(match);
        o->AddComponent<engine::GraphicRaycaster>();
        return o;
    }

    // A nested canvas, optionally with its own sorting order.
    engine::Object* MakeSubCanvas(engine::Object* parent, const std::string& name, bool overrideSorting,
                                  int order, bool raycaster = true) {
        engine::Object* o = parent->CreateChild(name);
        o->Transform().Stretch();
        auto* canvas = o->AddComponent<engine::Canvas>();
        canvas->SetOverrideSorting(overrideSorting);
        canvas->SetSortingOrder(order);
        if (raycaster) o->AddComponent<engine::GraphicRaycaster>();
        return o;
    }

    // An image centred at `centre` (parent-local, parent's pivot at its centre) of `size`.
    engine::Image* MakeImage(engine::Object* parent, const std::string& name, engine::Vector2 centre = {0, 0},
                             engine::Vector2 size = {200, 200}) {
        engine::Object* o = parent->CreateChild(name);
        o->Transform().anchoredPosition = centre;
        o->Transform().sizeDelta = size;
        return o->AddComponent<engine::Image>();
    }

    engine::EventSystem& Events() { return *engine::EventSystem::Current(); }
};
