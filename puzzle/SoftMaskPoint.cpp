/*
 * Runs the press light with one object and one sequence, reused for each press. A call moves the
 * object under the pressed parent, resets mask and light, then builds the sequence or restarts it.
 * When the sequence ends, the object returns under HoldParent and the callback runs, so HoldParent
 * has to be set beforehand.
 */
#include "puzzle/SoftMaskPoint.h"

#include "engine/resources/ViewTemplate.h"
#include "engine/tween/Tweens.h"

void SoftMaskPoint::RegisterTemplateComponents() {
    using engine::ComponentRegistry;
    if (!ComponentRegistry::Find("SoftMaskPoint"))
        ComponentRegistry::Register<SoftMaskPoint>("SoftMaskPoint");
}

void SoftMaskPoint::BindChildren(engine::ChildBinding& bind) {
    bind("", _mask);
    bind("ImgLight", ImgLight);
}

void SoftMaskPoint::OnDestroy() {
    _pointAnimation.Kill();
}

void SoftMaskPoint::PlayPointAnimation(engine::RectTransform& parent, std::shared_ptr<engine::Sprite> sprite,
                                       engine::Vector3 worldPosition, std::function<void()> callback) {
    auto& rt = Transform();
    GetObject()->SetParent(parent.GetObject(), false);
    GetObject()->SetActive(true);
    rt.localScale = {1, 1, 1};
    rt.localRotationZ = 0;
    _mask->SetSprite(std::move(sprite));
    // With both anchors on one point, sizeDelta is the size itself, so the mask covers the parent
    // exactly.
    rt.anchorMin = rt.anchorMax = {0.5f, 0.5f};
    rt.sizeDelta = parent.Size();
    rt.SetLocalPosition({0, 0, 0});
    // Set after the object is placed, since moving the object would carry the light along.
    ImgLight->Transform().SetPosition(worldPosition);
    ImgLight->Transform().localScale = {0, 0, 0};
    ImgLight->SetAlpha(1);
    // Kept in a member because the sequence is built once and must call the latest press's
    // callback.
    _callback = std::move(callback);
    if (!_pointAnimation.IsActive()) {
        engine::Handle<SoftMaskPoint> self(this);
        _pointAnimation = engine::Tweens::NewSequence();
        _pointAnimation.Append(engine::Tweens::Fade(*ImgLight, 0, 1))
            .Join(engine::Tweens::Scale(ImgLight->Transform(), engine::Vector3{6, 6, 0}, 1))
            .AppendCallback([self] {
                if (!self) return;
                self->_mask->SetSprite(nullptr);
                self->GetObject()->SetParent(self->HoldParent.Get(), false);
                if (self->_callback) self->_callback();
            });
        // Without this the finished sequence would be gone and could not be restarted.
        _pointAnimation.SetAutoKill(false);
    } else {
        _pointAnimation.Restart();
    }
}
