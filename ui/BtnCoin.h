// ui/BtnCoin.h: the coin counter of the top bar: the balance, a "+ n" gain label, show and hide animations,
// and a pool of flying coins for the reward animation.
#pragma once
#include <string>
#include <vector>

#include "core/GEnum.h"
#include "engine/resources/ChildBinding.h"
#include "engine/resources/ResLoader.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "ui/GOCoin.h"
#include "ui/TextBase.h"
#include "ui/framework/UIPanel.h"
#include "ui/framework/ViewController.h"

class BtnCoin : public ViewController {
public:
    static constexpr float PanelPopDrop = 375;

    engine::CanvasGroup* CanvasGroup = nullptr;
    engine::Image* ImgBg = nullptr;
    engine::Object* ImgToast = nullptr;  // the gain label
    TextBase* TextAddCoin = nullptr;
    engine::Image* ImgIcon = nullptr;
    engine::Object* RTCoinParent = nullptr;
    TextBase* TextContent = nullptr;  // the balance

    void RefreshColorType(GEnum::ColorType colorType);
    // The button's resting local Y, which the show and hide animations return to.
    void SetYAttribute(float y) { _y = y; }
    float RestingY() const { return _y; }
    void PopAnim(bool show, UIPanel::AnimationType type);
    // Lays out the background's first child at the end of this frame.
    void RebuildLayout();
    // "+ n" fades in, holds a second and rises away; a new call starts it over.
    void PlayToast(int coinCount);
    GOCoin* AllocateObjCoin();
    void RecycleObjCoin(GOCoin* objCoin);
    std::size_t PooledCoins() const { return _objCoinPool.size(); }

    void BindChildren(engine::ChildBinding& bind);

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;

private:
    std::shared_ptr<engine::ResLoader> _resLoader = engine::ResLoader::Allocate();
    std::vector<engine::Handle<GOCoin>> _objCoinPool;
    float _aniDuration = 0.4f;
    float _y = 0;
    engine::CanvasGroup* _toastCanvasGroup = nullptr;
    engine::Tween _toastSequence;
};
