// puzzle/Tile.h: the view of one puzzle piece: its part of the picture cut to its mask, its home and current
// slot, its input states and their tweens, and the outline that decides where a pointer hits it.
#pragma once
#include <memory>
#include <string>

#include "core/GEnum.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/Shader.h"
#include "engine/gfx/Sprite.h"
#include "engine/input/EventHandlers.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/resources/ChildBinding.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "puzzle/LevelRectInfo.h"

class Tile : public engine::Component,
             public engine::PointerDownHandler,
             public engine::PointerUpHandler,
             public engine::BeginDragHandler,
             public engine::DragHandler {
public:
    // Makes "Tile" known to view templates.
    static void RegisterTemplateComponents();
    // Its children in the "tile" template; a template without them does not build.
    void BindChildren(engine::ChildBinding& bind);

    void InitTexture(const TileInfo& tileInfo, std::shared_ptr<engine::Texture> playTexture,
                     std::shared_ptr<engine::Sprite> maskSprite);
    // A hidden tile shows `tex` (the blurred picture) until it lands in place.
    void TurnGray(std::shared_ptr<engine::Texture> tex);
    void LockUp();
    void Unlock();

    bool Fixed() const { return _fixed; }
    void SetFixed(bool value);
    void RefreshFixed(bool state);
    // In place now? Also sets the resting scale.
    bool CheckFixed();
    bool PositionFixed() const { return _positionIndex == RightIndex; }

    GEnum::TileState TileState() const { return _tileState; }
    void SetTileState(GEnum::TileState state);
    void InitAnimation();
    void PlayErrAni();
    void EfxFixed();

    // Builds the outline collider; returns its centre (local), or takes one computed for a tile of the same
    // mask.
    engine::Vector3 InitCollider();
    void InitCollider(engine::Vector3 centre);
    engine::PolygonCollider2D* AddCollider();
    static engine::Vector3 GetPolygonCollider2DCenter(const engine::PolygonCollider2D& collider);
    engine::Vector3 ColliderWorldCenter() const;

    void SetDebugIndex(int index);

    int CurrentIndex() const { return _positionIndex; }
    void SetCurrentIndex(int index) { _positionIndex = index; }
    engine::Vector3 WorldSize() const { return _worldSize; }
    void SetWorldSize(engine::Vector3 halfSize) { _worldSize = halfSize; }
    bool IsGray() const { return _isGray; }
    const TileInfo& Info() const { return _tileInfo; }
    const std::shared_ptr<engine::Material>& MaskMaterial() const { return _maskMaterial; }
    const std::shared_ptr<engine::Sprite>& MaskSprite() const { return _maskSprite; }
    engine::PolygonCollider2D* Collider() const { return _polygonCollider2D.Get(); }

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;

    void Inspect(nlohmann::json& out) const override;
    std::string TypeName() const override { return "Tile"; }

    bool Locked = false;
    bool ContainsKey = false;
    bool InRotate = false;
    bool Moveable = true;
    int RightIndex = 0;
    int FormIndex = 0;
    engine::Vector3 RightLocalPosition;
    engine::Image* PImgContent = nullptr;
    engine::Image* ImgShadow = nullptr;
    std::shared_ptr<engine::Shader> MaskShader;

protected:
    void OnDestroy() override;

private:
    bool ForwardsInput() const;
    void RefreshState(GEnum::TileState state);
    engine::Vector3 RestingScale() const;

    std::shared_ptr<engine::Material> _maskMaterial;
    std::shared_ptr<engine::Sprite> _maskSprite;
    bool _fixed = false;
    TileInfo _tileInfo;
    GEnum::TileState _tileState = GEnum::TileState::Idle;
    int _positionIndex = -1;
    engine::Vector3 _colliderLocalCenter;
    engine::Handle<engine::PolygonCollider2D> _polygonCollider2D;
    engine::Vector3 _worldSize;
    engine::Tween _stateAnimation;
    engine::Tween _revealAnimation;
    const engine::Vector3 _aniScaleBig{1.1f, 1.1f, 1.1f};
    const engine::Vector3 _aniScaleSmall{0.9f, 0.9f, 0.9f};
    const engine::Vector3 _aniRotate{0, 0, 30};
    const float _aniDuration = 0.5f;
    engine::Image* _tileFrame = nullptr;
    engine::Image* _specialIcon = nullptr;
    engine::Text* _debugIndex = nullptr;
    bool _isGray = false;
    std::shared_ptr<engine::Texture> _oTex;
};
