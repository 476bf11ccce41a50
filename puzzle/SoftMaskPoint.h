// puzzle/SoftMaskPoint.h: the press light: a glow cut to the pressed tile's shape that grows and fades from
// the pointer, then goes back to where it rests.
#pragma once
#include <functional>
#include <memory>

#include "engine/gfx/Sprite.h"
#include "engine/resources/ChildBinding.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Image.h"
#include "engine/ui/SoftMask.h"

class SoftMaskPoint : public engine::Component {
public:
    // Makes "SoftMaskPoint" known to view templates.
    static void RegisterTemplateComponents();
    // Its soft mask and light in the "softmaskpoint" template.
    void BindChildren(engine::ChildBinding& bind);

    void PlayPointAnimation(engine::RectTransform& parent, std::shared_ptr<engine::Sprite> sprite,
                            engine::Vector3 worldPosition, std::function<void()> callback);
    bool Playing() const { return _pointAnimation.IsActive() && _pointAnimation.IsPlaying(); }

    engine::Handle<engine::Object> HoldParent;
    engine::Image* ImgLight = nullptr;
    std::string TypeName() const override { return "SoftMaskPoint"; }

protected:
    void OnDestroy() override;

private:
    engine::Sequence _pointAnimation;
    engine::SoftMask* _mask = nullptr;
    std::function<void()> _callback;
};
