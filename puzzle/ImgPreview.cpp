/*
 * Sizes a small picture window to the game board and keeps it inside its parent while it is
 * dragged. Init sets the size and, a second later, has ReadArea measure the limits that
 * InParentRect clamps to. A press on the picture goes through RImgPreview to OnPress, which stores
 * the grip offset that each following drag adds to the pointer.
 */
#include "puzzle/ImgPreview.h"

#include <algorithm>

#include "core/BrynLog.h"
#include "core/GameConfig.h"
#include "core/MonoService.h"
#include "core/SoundConfig.h"
#include "core/SoundUtil.h"
#include "engine/gfx/Texture.h"
#include "engine/resources/ViewTemplate.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"

void ImgPreview::RegisterTemplateComponents() {
    if (!engine::ComponentRegistry::Find("ImgPreview"))
        engine::ComponentRegistry::Register<ImgPreview>("ImgPreview");
    if (!engine::ComponentRegistry::Find("RImgPreview"))
        engine::ComponentRegistry::Register<RImgPreview>("RImgPreview");
}

void ImgPreview::Awake() {
    if (!Picture()) BrynLog::StaticLogError("ImgPreview", "the preview window lacks RImgPreview");
}

engine::RawImage* ImgPreview::Picture() {
    // The window is inactive in its template, so the screen may hand it a picture before it ever woke.
    if (_picture) return _picture;
    // A failed lookup is not cached, so the next call searches again. The picture object also gets
    // its RImgPreview here if the template gave it none; without it no press or drag would reach
    // the window.
    if (auto* o = GetObject()->Find("RImgPreview")) {
        _picture = o->GetComponent<engine::RawImage>();
        if (!o->GetComponent<RImgPreview>()) o->AddComponent<RImgPreview>();
    }
    return _picture;
}

// Meant to run once per window, since each call adds another close listener. ReadArea uses the
// size set here, so the size comes first.
void ImgPreview::Init(float gameBoardScale) {
    auto& rt = Transform();
    rt.sizeDelta = {Scale * GameConfig::LevelBgSize.x * gameBoardScale,
                    Scale * GameConfig::LevelBgSize.y * gameBoardScale};
    if (auto* picture = Picture()) picture->Transform().sizeDelta = rt.sizeDelta - engine::Vector2{24, 24};
    // The area is read once the layout has settled.
    auto life = LifeOf();
    // The window may be gone when the delay ends; the expired life token then stops the call from
    // touching it.
    Delay(1.0, [this, life] {
        if (!life.expired()) ReadArea();
    });
    if (auto* close = GetObject()->Find("BtnClose"))
        if (auto* btn = close->GetComponent<engine::Button>())
            btn->onClick.AddListener([this] { OnBtnCloseClick(); });
}

void ImgPreview::ReadArea() {
    auto* parent = GetObject()->Parent();
    if (!parent) return;
    _dragCornerArray = parent->Transform().WorldCorners();
    engine::Vector2 closeSize{};
    if (auto* close = GetObject()->Find("BtnClose")) closeSize = close->Transform().sizeDelta;
    auto scale = Transform().LossyScale();
    auto size = Transform().sizeDelta + closeSize + engine::Vector2{20, 20};
    // Half the window's size in world units, with room for the close button and a margin of 20. A
    // width of 400 with a button of 60 gives 480, and at scale 0.5 a half width of 120.
    _worldSize = {size.x * scale.x * 0.5f, size.y * scale.y * 0.5f};
    _areaKnown = true;
}

engine::Vector3 ImgPreview::InParentRect(engine::Vector3 p) {
    // Asked before the delayed read (the first second of the screen): read the area now.
    if (!_areaKnown) ReadArea();
    if (!_areaKnown) return p;
    float left = _dragCornerArray[0].x + _worldSize.x, right = _dragCornerArray[2].x - _worldSize.x;
    float bottom = _dragCornerArray[0].y + _worldSize.y, top = _dragCornerArray[2].y - _worldSize.y;
    // Limits for the window's position, not its edges: a parent from 0 to 1000 and a half width of
    // 120 allow 120 to 880. A window wider than its parent makes left exceed right, a range
    // std::clamp does not accept, so it is centred instead.
    p.x = left > right ? (left + right) / 2 : std::clamp(p.x, left, right);
    p.y = bottom > top ? (bottom + top) / 2 : std::clamp(p.y, bottom, top);
    return p;
}

void ImgPreview::OnPress(engine::PointerEventData& e) {
    auto pos = Transform().Position();
    // Keeps the window from jumping to the pointer: a window at 300 pressed at 320 stores -20, and
    // a drag to 350 then puts it at 330.
    _offsetPosition = {pos.x - e.position.x, pos.y - e.position.y, 0};
}

void ImgPreview::OnDragPicture(engine::PointerEventData& e) {
    engine::Vector3 to{e.position.x + _offsetPosition.x, e.position.y + _offsetPosition.y, 0};
    Transform().SetPosition(InParentRect(to));
}

void ImgPreview::OnBtnCloseClick() {
    SoundUtil::PlaySound(SoundConfig::Eff_Click);
    GetObject()->SetActive(false);
}

void ImgPreview::Toggle() {
    GetObject()->SetActive(!GetObject()->ActiveSelf());
}

void ImgPreview::Refresh(std::shared_ptr<engine::Texture> texture) {
    // Without a texture the old picture stays, but the window is hidden all the same.
    if (auto* picture = Picture(); texture && picture) picture->SetTexture(std::move(texture));
    GetObject()->SetActive(false);
}

void RImgPreview::OnPointerDown(engine::PointerEventData& e) {
    if (auto* p = GetObject()->GetComponentInParent<ImgPreview>()) p->OnPress(e);
}

void RImgPreview::OnDrag(engine::PointerEventData& e) {
    if (auto* p = GetObject()->GetComponentInParent<ImgPreview>()) p->OnDragPicture(e);
}
