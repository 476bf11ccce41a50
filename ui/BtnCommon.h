// ui/BtnCommon.h: the common button: colour, size and icon layouts, a press effect, a grey disabled state,
// a click sound, a breathing attention animation, and the binding to a rewarded-video placement.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "ads/AdEnums.h"
#include "engine/event/EventBus.h"
#include "engine/input/EventHandlers.h"
#include "engine/resources/ChildBinding.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "ui/TextBase.h"
#include "ui/framework/ViewController.h"

class BtnCommon : public ViewController, public engine::PointerDownHandler, public engine::PointerUpHandler {
public:
    enum class Color : std::int32_t { Main = 0, Sub = 1, Custom = 2 };
    enum class Size : std::int32_t { Big = 0, Medium = 1, Small = 2, Custom = 3 };
    enum class Icon : std::int32_t { Text = 0, Icon = 1, IconAndText = 2, Custom = 3 };

    static constexpr float PressScale = 0.8f;
    static constexpr double PressSeconds = 0.2;

    engine::Button* Btn = nullptr;
    engine::Object* ImgBtnAnimation = nullptr;  // the part that scales
    engine::Image* ImgBtnBg = nullptr;
    engine::Object* RTContentBg = nullptr;
    engine::Image* ImgIcon = nullptr;
    TextBase* TextTitle = nullptr;
    engine::Object* ImgBtnInteractable = nullptr;  // the grey overlay while disabled

    Color BtnColor() const { return _btnColor; }
    void SetBtnColor(Color color);
    Size BtnSize() const { return _btnSize; }
    void SetBtnSize(Size size);
    Icon BtnIcon() const { return _btnIcon; }
    void SetBtnIcon(Icon icon);
    bool ClickAnimation() const { return _clickAnimation; }
    void SetClickAnimation(bool on) { _clickAnimation = on; }

    void Interactable(bool enable);

    // Binds the button to a rewarded-video placement; `callBack(getReward)` runs when the video has ended.
    // Binding again replaces the placement and callback; one tap still starts one video.
    void AddRewardedVideoListener(RewardedVideoType type, std::function<void(bool)> callBack,
                                  bool haveAdAnimal);
    void RemoveRewardedVideoListener();
    void RewardedVideoReady();
    void ShowRewardedVideo();
    bool Bound() const { return _adStatus; }

    void AddAdAnimation();
    void RestoreAnimation();
    // Breathes until the first click.
    void Animated();
    const std::string& AniName() const { return _aniName; }

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;

    void BindChildren(engine::ChildBinding& bind);
    static void RegisterTemplateComponents();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void RefreshBtnType();
    void RefreshBtnSize();
    void RefreshBtnIcon();
    void OnReward(bool getReward);
    void Press(float scale);
    void LogRewarded(AdStatus status) const;

    Color _btnColor = Color::Main;
    Size _btnSize = Size::Big;
    Icon _btnIcon = Icon::Text;
    RewardedVideoType _videoType = RewardedVideoType::None;
    std::function<void(bool)> _videoCallBack;
    bool _haveAdAnimal = false;
    std::string _aniName;
    bool _adStatus = false;
    bool _clickAnimation = true;
    engine::Subscription _videoLoaded;
    engine::Signal<>::Id _videoClick = 0;
    engine::Signal<>::Id _firstClick = 0;
};
