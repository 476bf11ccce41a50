// ui/BtnStar.h: one star of the rate popup. It reports its index when the pointer presses on it or slides
// onto it with the button held; a hovering pointer lights nothing.
#pragma once
#include <functional>

#include "engine/input/EventHandlers.h"
#include "engine/resources/ChildBinding.h"
#include "engine/ui/Image.h"
#include "ui/framework/ViewController.h"

class BtnStar : public ViewController, public engine::PointerEnterHandler, public engine::PointerDownHandler {
public:
    int StarIndex = 0;
    std::function<void(int)> OnEnter;
    bool Enable = true;
    engine::Image* ImgLight = nullptr;

    void OnPointerEnter(engine::PointerEventData& e) override;
    void OnPointerDown(engine::PointerEventData& e) override;

    void BindChildren(engine::ChildBinding& bind) { bind("ImgLight", ImgLight); }
    static void RegisterTemplateComponents();

private:
    void Entered();
};
