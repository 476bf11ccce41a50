// progression/BlindBox.h: a box view with its own skeletal animation, an ad mark and a coin count. Frozen
// until one of its clips is played.
#pragma once
#include <functional>
#include <string>

#include "engine/resources/ChildBinding.h"
#include "ui/framework/ViewController.h"

namespace engine {
class Button;
class Image;
class SkeletalAnimation;
class Text;
}  // namespace engine

class BlindBox : public ViewController {
public:
    engine::SkeletalAnimation* Anim = nullptr;
    engine::Image* ImgAd = nullptr;
    engine::Button* BtnAd = nullptr;
    engine::Text* TextCount = nullptr;
    engine::Object* RTCoinsBorn = nullptr;

    // Plays "Loop" (looped) or "Open" (once) at `speed`; `onEnd` runs when the track is over (each loop of a
    // looped clip).
    void Play(const std::string& clip, float speed, std::function<void()> onEnd = nullptr);
    // "+" and the count.
    void ShowCount(int count);

    void BindChildren(engine::ChildBinding& bind);
    static void RegisterTemplateComponents();

protected:
    void Awake() override;
    void Start() override;
};
