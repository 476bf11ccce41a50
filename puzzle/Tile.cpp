/*
 * Shows one puzzle piece, animates its input states and hands its pointer events to GameManager.
 * InitTexture comes first: it makes the material that graying, locking and fixing write to, and
 * stores the mask the collider is built from. A piece is in place when its current slot equals its
 * right one; CheckFixed compares the two and RefreshFixed applies what arriving brings. State
 * changes and the error shake both start from InitAnimation, which returns the tile to rest, and
 * they share one tween, so a new animation replaces the old.
 */
#include "puzzle/Tile.h"

#include <nlohmann/json.hpp>
#include <set>

#include "core/BrynLog.h"
#include "core/GameConfig.h"
#include "core/SoundUtil.h"
#include "core/StatusUtil.h"
#include "engine/core/Format.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/SpriteOutline.h"
#include "engine/resources/Resources.h"
#include "engine/resources/ViewTemplate.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PolygonHitArea.h"
#include "progression/ThemeManager.h"
#include "puzzle/GameManager.h"

using engine::Vector3;

void Tile::RegisterTemplateComponents() {
    using engine::ComponentRegistry;
    // The two functions read and write the shader by name, so a template can carry it as text.
    if (!ComponentRegistry::Find("Tile"))
        ComponentRegistry::Register<Tile>(
            "Tile",
            [](Tile& t, const nlohmann::json& j, engine::ViewContext&) {
                if (auto it = j.find("maskShader"); it != j.end() && it->is_string())
                    t.MaskShader = engine::Shader::Find(it->get<std::string>());
            },
            [](const Tile& t, nlohmann::json& j, const engine::ViewContext&) {
                if (t.MaskShader) j["maskShader"] = t.MaskShader->Name();
            });
}

void Tile::BindChildren(engine::ChildBinding& bind) {
    bind("PImgContent", PImgContent);
    bind("ImgShadow", ImgShadow);
    bind("ImgTileFrame", _tileFrame);
    bind("ImgSpecialIcon", _specialIcon);
    bind("TextDebugIndex", _debugIndex);
}

void Tile::OnDestroy() {
    engine::Tweens::KillTarget(&Transform());
    _stateAnimation.Kill();
    // The reveal writes to the material through a function and not to the transform, so it needs
    // its own kill.
    _revealAnimation.Kill();
}

void Tile::InitTexture(const TileInfo& tileInfo, std::shared_ptr<engine::Texture> playTexture,
                       std::shared_ptr<engine::Sprite> maskSprite) {
    _tileInfo = tileInfo;
    RightLocalPosition = {tileInfo.X, tileInfo.Y, 0};
    FormIndex = LevelRectInfo::FormIndexOf(tileInfo.Name);
    _maskSprite = maskSprite;
    _oTex = playTexture;
    // Each tile has its own material, because its picture part and its rates differ from those of
    // its neighbours.
    _maskMaterial = std::make_shared<engine::Material>(MaskShader);
    _maskMaterial->SetRenderQueue(3000);
    _maskMaterial->SetTexture("_ContentTex", playTexture);
    const engine::Vector2 size = GameConfig::BgTextureSize;
    // The tile's corner and size as fractions of the picture. X and Y give the tile's centre,
    // measured from the picture's centre: in a picture 1000 wide, a tile with X -100 and Width 200
    // starts at (500 - 100 - 100) / 1000 = 0.3 and spans 0.2.
    _maskMaterial->SetVector("_UvInfo", {(size.x / 2 + tileInfo.X - tileInfo.Width / 2) / size.x,
                                         (size.y / 2 + tileInfo.Y - tileInfo.Height / 2) / size.y,
                                         tileInfo.Width / size.x, tileInfo.Height / size.y});
    PImgContent->SetSprite(maskSprite);
    PImgContent->SetMaterial(_maskMaterial);
    ImgShadow->SetSprite(maskSprite);
    _isGray = false;
    ContainsKey = false;
    _maskMaterial->SetFloat("_Rate", 0);
}

void Tile::TurnGray(std::shared_ptr<engine::Texture> tex) {
    _maskMaterial->SetTexture("_SubTex", std::move(tex));
    // Full strength for the substitute picture; RefreshFixed later runs this rate down to 0.
    _maskMaterial->SetFloat("_Rate2", 1);
    _isGray = true;
    _specialIcon->SetSprite(engine::Resources::LoadSprite("ic_eye"));
    _specialIcon->GetObject()->SetActive(true);
}

void Tile::LockUp() {
    Locked = true;
    // The icon is the one TurnGray uses, so the later of the two calls decides what it shows.
    _specialIcon->SetSprite(engine::Resources::LoadSprite("icon_lock"));
    _specialIcon->GetObject()->SetActive(true);
    _maskMaterial->SetFloat("_Rate", 0.35f);
}

void Tile::Unlock() {
    Locked = false;
}

// Takes the caller's word instead of comparing slots, and leaves the scale alone, unlike
// CheckFixed.
void Tile::SetFixed(bool value) {
    if (value == _fixed) return;
    _fixed = value;
    RefreshFixed(value);
}

void Tile::RefreshFixed(bool state) {
    if (!state) return;
    _maskMaterial->SetInt("_OnlyAlpha", 1);
    if (!_isGray) return;
    // Cleared before the reveal has run, so a further call cannot repeat the sound or start a
    // second reveal.
    _isGray = false;
    SoundUtil::PlaySound("effect_hidden_seen");
    // The tween shares ownership of the material and so does not need the tile for its steps. The
    // icon is held by handle and tested when the delayed start comes.
    auto material = _maskMaterial;
    engine::Handle<engine::Image> icon(_specialIcon);
    // Waits out the tile's move into its slot, then takes the substitute picture away in 0.3
    // seconds while the icon grows and fades.
    _revealAnimation =
        engine::Tweens::Value(1.0f, 0.0f, 0.3, [material](float v) { material->SetFloat("_Rate2", v); })
            .SetDelay(GameConfig::TileMoveDuration)
            .OnStart([icon] {
                if (!icon) return;
                engine::Tweens::Scale(icon->Transform(), 1.2f, 0.3);
                engine::Tweens::Fade(*icon.Get(), 0, 0.3);
            });
}

Vector3 Tile::RestingScale() const {
    return _fixed ? GameConfig::TileFixedlScale : GameConfig::TileIdelScale;
}

bool Tile::CheckFixed() {
    bool inPlace = PositionFixed();
    if (inPlace != _fixed) {
        _fixed = inPlace;
        RefreshFixed(inPlace);
    }
    // Set even when nothing changed, since a press or drag may have left another scale.
    Transform().localScale = RestingScale();
    return _fixed;
}

void Tile::SetTileState(GEnum::TileState state) {
    // Setting the same state again must not restart its tween, such as the Selecting pulse.
    if (state == _tileState) return;
    _tileState = state;
    RefreshState(state);
}

void Tile::RefreshState(GEnum::TileState state) {
    using S = GEnum::TileState;
    // Clears what the previous state left, which is all that Idle needs.
    InitAnimation();
    auto& rt = Transform();
    switch (state) {
        case S::Pressing:
            _stateAnimation = engine::Tweens::Scale(rt, _aniScaleBig, _aniDuration);
            break;
        case S::Selecting:
            rt.localScale = _aniScaleBig;
            // Pulses between the big and the idle scale without end, until InitAnimation kills it.
            _stateAnimation = engine::Tweens::Scale(rt, GameConfig::TileIdelScale, _aniDuration)
                                  .SetLoops(-1, engine::LoopType::Yoyo);
            break;
        case S::Dragging:
            rt.localScale = _aniScaleBig;
            ImgShadow->GetObject()->SetActive(true);
            break;
        case S::Checking:
            _stateAnimation = engine::Tweens::Scale(rt, _aniScaleSmall, _aniDuration);
            break;
        case S::Idle:
            break;
    }
}

void Tile::InitAnimation() {
    ImgShadow->GetObject()->SetActive(false);
    Transform().localRotationZ = 0;
    Transform().localScale = RestingScale();
    _stateAnimation.Kill();
}

void Tile::PlayErrAni() {
    InitAnimation();
    // Holds back pointer events, through ForwardsInput, until the shake completes.
    InRotate = true;
    engine::Handle<Tile> self(this);
    _stateAnimation =
        engine::Tweens::PunchRotation(Transform(), _aniRotate.z, _aniDuration, 7, 1).OnComplete([self] {
            if (!self) return;
            self->InRotate = false;
            // Puts a fixed piece behind its siblings, so that loose ones are drawn over it.
            if (self->_fixed) self->GetObject()->SetAsFirstSibling();
        });
}

void Tile::EfxFixed() {
    // A missing effect template is reported once per name.
    static std::set<std::string> missing;
    std::string name = engine::Format("Fx_Pexmo_Pieces_{0}", ThemeManager::Instance().GetCurUsingEfxId());
    if (missing.count(name)) return;
    std::string error;
    engine::Object* fx = engine::ViewTemplate::Instantiate(name, GetObject(), nullptr, &error);
    if (!fx) {
        missing.insert(name);
        BrynLog::StaticLogError("Tile", "No fixed effect {0}: {1}", name, error);
        return;
    }
    fx->Transform().SetPosition(Transform().Position());
    fx->Transform().localScale = {1, 1, 1};
    auto* canvas = fx->GetComponent<engine::Canvas>();
    if (!canvas) canvas = fx->AddComponent<engine::Canvas>();
    // The effect is a child of the tile and would be drawn in the tile's order; sorting of its own
    // lifts it above the neighbouring pieces.
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(10000);
    // The object is passed as a parameter, which the coroutine keeps in its frame. A capture would
    // be lost with the temporary lambda at the end of this statement.
    fx->StartRoutine([](engine::Object* o) -> engine::Routine {
        // Gives the particle systems a frame to start before they are asked whether they are
        // alive.
        co_await engine::NextFrame{};
        co_await engine::WaitUntil{[o] {
            std::vector<engine::ParticleSystem*> systems;
            o->GetComponentsInChildren(systems, true);
            for (auto* s : systems)
                if (s->IsAlive()) return false;
            // An effect without particle systems also ends here, at the first check.
            return true;
        }};
        engine::World::Current().Destroy(o);
    }(fx));
}

engine::PolygonCollider2D* Tile::AddCollider() {
    if (!_maskSprite) return nullptr;
    engine::Object* content = PImgContent->GetObject();
    // Reused when present, so a repeated call replaces the outline instead of adding a second
    // collider.
    auto* collider = content->GetComponent<engine::PolygonCollider2D>();
    if (!collider) collider = content->AddComponent<engine::PolygonCollider2D>();
    // The outline comes in sprite units; scale each axis on its own so that the outline covers the tile's
    // rectangle even when the mask and the rectangle differ in proportion.
    engine::Rect spriteRect = _maskSprite->GetRect();
    float ppu = _maskSprite->PixelsPerUnit();
    // Multiplying by pixels per unit turns units into pixels, and the ratio stretches those to the
    // tile. A mask 100 pixels wide at 100 per unit has an outline 1 unit wide; for a tile 200
    // wide, sx is 200 / 100 * 100 = 200. An empty mask rectangle gives 0 instead of a division by
    // zero.
    float sx = spriteRect.width > 0 ? _tileInfo.Width / spriteRect.width * ppu : 0;
    float sy = spriteRect.height > 0 ? _tileInfo.Height / spriteRect.height * ppu : 0;
    std::vector<engine::Vector2> points = engine::SpriteOutline::ForSprite(*_maskSprite);
    for (auto& p : points) p = {p.x * sx, p.y * sy};
    collider->SetPoints(std::move(points));
    collider->SetIsTrigger(true);
    auto* hitArea = content->GetComponent<engine::PolygonHitArea>();
    if (!hitArea) hitArea = content->AddComponent<engine::PolygonHitArea>();
    hitArea->SetCollider(collider);
    _polygonCollider2D.Reset(collider);
    return collider;
}

Vector3 Tile::GetPolygonCollider2DCenter(const engine::PolygonCollider2D& collider) {
    engine::Vector2 c = collider.Centroid();
    return {c.x, c.y, 0};
}

Vector3 Tile::InitCollider() {
    // Without a mask there is no collider, and the earlier centre stays.
    if (auto* collider = AddCollider()) _colliderLocalCenter = GetPolygonCollider2DCenter(*collider);
    return _colliderLocalCenter;
}

void Tile::InitCollider(Vector3 centre) {
    // The outline is still built for this tile; only working out the centroid is spared.
    AddCollider();
    _colliderLocalCenter = centre;
}

Vector3 Tile::ColliderWorldCenter() const {
    // Worked out on each call, so the result follows the tile as it moves or scales.
    engine::Vector2 w = Transform().TransformPoint({_colliderLocalCenter.x, _colliderLocalCenter.y});
    return {w.x, w.y, 0};
}

void Tile::SetDebugIndex(int index) {
    // The text is set only while the label is showing, so a label activated later stays without
    // this number.
    if (_debugIndex->GetObject()->ActiveInHierarchy()) _debugIndex->SetText(std::to_string(index));
}

bool Tile::ForwardsInput() const {
    return Moveable && !GameManager::Instance().StartAni && !InRotate;
}

void Tile::OnPointerDown(engine::PointerEventData& e) {
    // A fixed tile still reports a press, while the drag and release handlers below hold back for
    // it.
    if (ForwardsInput()) GameManager::Instance().OnPointerDown(this, e);
}

void Tile::OnBeginDrag(engine::PointerEventData& e) {
    if (ForwardsInput() && !_fixed) GameManager::Instance().OnBeginDrag(this, e);
}

void Tile::OnDrag(engine::PointerEventData& e) {
    if (ForwardsInput() && !_fixed) GameManager::Instance().OnDrag(this, e);
}

void Tile::OnPointerUp(engine::PointerEventData& e) {
    if (ForwardsInput() && !_fixed) GameManager::Instance().OnPointerUp(this, e);
}

void Tile::Inspect(nlohmann::json& out) const {
    out["rightIndex"] = RightIndex;
    out["currentIndex"] = _positionIndex;
    out["formIndex"] = FormIndex;
    out["fixed"] = _fixed;
    out["tileState"] = static_cast<int>(_tileState);
    out["moveable"] = Moveable;
    // Turns false as soon as the tile lands, before the reveal has finished on screen.
    out["hidden"] = _isGray;
}
