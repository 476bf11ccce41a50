// ui/ImgStar.h: the star widget: fills up when reached, then flies out along two curves with its trail.
#pragma once
#include "engine/resources/ChildBinding.h"
#include "engine/tween/Sequence.h"
#include "ui/framework/ViewController.h"

namespace engine {
class Image;
}

class ImgStar : public ViewController {
public:
    float s1Time = 0.75f;
    float s2Time = 0.5f;
    float showTime = 1;
    engine::Object* EffTrail = nullptr;
    engine::Object* ImgLight = nullptr;
    void BindChildren(engine::ChildBinding& bind) {
        bind("EffTrail", EffTrail);
        bind("ImgLight", ImgLight);
    }

    bool Complete() const { return _complete; }
    // The offset of the star's shadow, given to the shadow or outline effect on the star when it has one.
    engine::Vector2 ShadowDistance() const { return _shadowDistance; }

    void ResetState(int sortingOrder);
    void ReachState(float time);
    engine::Sequence CompleteAniSeq(float delayTime, engine::Vector3 showPos, engine::Vector3 finalPos,
                                    float rotateOffset, engine::Object* outParent);

private:
    engine::Image* Star() const;
    void ShowTrail(bool on);
    void SetShadowDistance(engine::Vector2 distance);

    bool _complete = false;
    engine::Vector2 _shadowDistance{0, 0};
};
