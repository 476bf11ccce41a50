/*
 * Builds object trees from JSON view templates and writes such trees back to JSON. Prepare turns a
 * description into plain nodes and gathers its faults; Build then creates the objects and
 * components, applies properties, binds children and wakes the tree, in that order. A fault at any
 * of these steps is added to one list, and a list that is not empty destroys the new tree and
 * returns null. Both directions look up component types in one registry, which is filled with the
 * engine's own types on first use and guarded by a mutex.
 */
#include "engine/resources/ViewTemplate.h"

#include <array>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/resources/ResLoader.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PolygonHitArea.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/SoftMask.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

using nlohmann::json;

namespace {

// ---- JSON helpers

json Vec2(Vector2 v) {
    return {v.x, v.y};
}

// A missing key counts as success and leaves `out` alone; false means an error was recorded.
// Callers that must tell missing from present have to check for the key themselves, as
// ReadOptionalVec2 does.
bool ReadVec2(const json& j, const char* key, Vector2& out, ViewContext& ctx) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) {
        ctx.Fail(std::string("'") + key + "' must be [x, y]");
        return false;
    }
    out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    return true;
}

template <class T>
void Read(const json& j, const char* key, T& out, ViewContext& ctx) {
    // A missing key keeps the value the caller put in `out`. A wrong type is recorded in the
    // context, not returned, so a caller that cares compares the error count before and after.
    auto it = j.find(key);
    if (it == j.end()) return;
    try {
        out = it->get<T>();
    } catch (const json::exception&) {
        ctx.Fail(std::string("'") + key + "' has the wrong type");
    }
}

json ColorJson(Color c) {
    // Adding 0.5 rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128, written as 80. The clamp
    // keeps a value outside 0..1 within two hex digits.
    auto byte = [](float v) { return static_cast<int>(Clamp01(v) * 255.0f + 0.5f); };
    // One '#', eight digits and the terminating zero fill the ten bytes exactly.
    char buf[10];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    return buf;
}

// Several floats as a list of exactly `N`.
template <std::size_t N>
bool ReadFloats(const json& j, std::array<float, N>& out) {
    // The length must match exactly. On failure the first elements of `out` may already be
    // overwritten, so callers read into a local array and use it only after success.
    if (!j.is_array() || j.size() != N) return false;
    for (std::size_t i = 0; i < N; ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

// ---- enumerator names, in enumerator order

constexpr std::array<const char*, 9> AnchorNames = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                    "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                    "LowerLeft",  "LowerCenter",  "LowerRight"};
// The position in a list is the enumerator's value: "Sliced" is read as 1, and 1 is written as
// "Sliced". Reordering an enumeration without its list changes what templates mean, and an
// enumerator with no name here would index past the end when written.
constexpr std::array<const char*, 3> ImageTypeNames = {"Simple", "Sliced", "Filled"};
constexpr std::array<const char*, 3> FillMethodNames = {"Horizontal", "Vertical", "Radial360"};
constexpr std::array<const char*, 4> FontStyleNames = {"Normal", "Bold", "Italic", "BoldAndItalic"};
constexpr std::array<const char*, 2> HorizontalWrapNames = {"Wrap", "Overflow"};
constexpr std::array<const char*, 2> VerticalWrapNames = {"Truncate", "Overflow"};
constexpr std::array<const char*, 2> MovementNames = {"Unrestricted", "Clamped"};
// The property rows capture these lists by reference, so a list given to Enum or EnumField needs
// static lifetime, as these have.
constexpr std::array<const char*, 4> CornerNames = {"UpperLeft", "UpperRight", "LowerLeft", "LowerRight"};
constexpr std::array<const char*, 2> AxisNames = {"Horizontal", "Vertical"};
constexpr std::array<const char*, 3> ConstraintNames = {"Flexible", "FixedColumnCount", "FixedRowCount"};

// ---- property tables of the engine's components

const Properties<Graphic>& GraphicProperties() {
    // Built once and shared; Include copies the rows into the tables of Image, RawImage and Text,
    // so a row added here reaches those three.
    static const Properties<Graphic> p = [] {
        Properties<Graphic> p;
        p.Colour("color", &Graphic::GetColor, &Graphic::SetColor);
        p.Value("raycastTarget", &Graphic::RaycastTarget, &Graphic::SetRaycastTarget);
        p.Custom(
            "shader",
            [](Graphic& g, const json& j, ViewContext&) {
                // A new material is made for the graphic being read, so two graphics naming the
                // same shader do not share one. A value that is not a string is ignored without an
                // error.
                if (j.is_string())
                    g.SetMaterial(std::make_shared<Material>(Shader::Find(j.get<std::string>())));
            },
            [](const Graphic& g, json& j, const ViewContext&) {
                // A graphic without a material or shader leaves the key out.
                if (g.GetMaterial() && g.GetMaterial()->GetShader())
                    j["shader"] = g.GetMaterial()->GetShader()->Name();
            });
        return p;
    }();
    return p;
}

Properties<Image> ImageProperties() {
    // The fill settings matter to templates only for filled images, so the writer leaves them out
    // for the others. Reading has no such condition: a fill key is applied whatever the image
    // type.
    auto filled = [](const Image& im) { return im.GetType() == Image::Type::Filled; };
    Properties<Image> p;
    p.Include(GraphicProperties());
    p.Custom(
        "sprite",
        [](Image& im, const json& j, ViewContext& ctx) {
            if (!j.is_string()) return ctx.Fail("'sprite' must be a sprite name");
            std::string error;
            std::string name = j.get<std::string>();
            // With a loader the sprite is also held by that loader until it unloads; without one
            // it goes through Resources directly.
            auto sprite =
                ctx.Loader() ? ctx.Loader()->LoadSprite(name, &error) : Resources::LoadSprite(name, &error);
            // A name no sprite has is a fault of the layout; a shipped sprite that cannot be read costs only
            // its picture.
            if (!sprite && !Resources::HasSprite(name)) return ctx.Fail(error);
            // Reaching the other branch means the picture is shipped but could not be loaded. That
            // is logged, and the build goes on.
            if (sprite)
                im.SetSprite(sprite);
            else
                Logger::Error(error + "; " + im.GetObject()->Name() + " is shown without it");
        },
        [](const Image& im, json& j, const ViewContext&) {
            // For a sprite from LoadSprite this is the full resource name, which the reader above
            // can load again.
            if (im.GetSprite()) j["sprite"] = im.GetSprite()->Name();
        });
    p.Enum("imageType", &Image::GetType, &Image::SetType, ImageTypeNames);
    p.Enum("fillMethod", &Image::GetFillMethod, &Image::SetFillMethod, FillMethodNames).WrittenWhen(filled);
    p.Value("fillAmount", &Image::GetFillAmount, &Image::SetFillAmount).WrittenWhen(filled);
    p.Value("fillOrigin", &Image::GetFillOrigin, &Image::SetFillOrigin).WrittenWhen(filled);
    p.Value("fillClockwise", &Image::FillClockwise, &Image::SetFillClockwise).WrittenWhen(filled);
    p.Value("preserveAspect", &Image::PreserveAspect, &Image::SetPreserveAspect)
        .WrittenWhen([](const Image& im) { return im.PreserveAspect(); });
    return p;
}

Properties<RawImage> RawImageProperties() {
    Properties<RawImage> p;
    p.Include(GraphicProperties());
    p.Custom(
        "uvRect",
        [](RawImage& r, const json& j, ViewContext& ctx) {
            std::array<float, 4> v{};
            if (!ReadFloats(j, v)) return ctx.Fail("'uvRect' must be [x, y, width, height]");
            r.SetUvRect({v[0], v[1], v[2], v[3]});
        },
        [](const RawImage& r, json& j, const ViewContext&) {
            Rect uv = r.GetUvRect();
            j["uvRect"] = {uv.x, uv.y, uv.width, uv.height};
        });
    return p;
}

Properties<Text> TextProperties() {
    Properties<Text> p;
    p.Include(GraphicProperties());
    p.Value("text", &Text::GetText, &Text::SetText);
    p.Value("fontSize", &Text::GetFontSize, &Text::SetFontSize);
    p.Enum("alignment", &Text::GetAlignment, &Text::SetAlignment, AnchorNames);
    p.Enum("fontStyle", &Text::GetFontStyle, &Text::SetFontStyle, FontStyleNames);
    // An empty font name is left out rather than written as "".
    p.Value("font", &Text::GetFont, &Text::SetFont).WrittenWhen([](const Text& t) {
        return !t.GetFont().empty();
    });
    p.Value("richText", &Text::SupportRichText, &Text::SetSupportRichText);
    p.Value("lineSpacing", &Text::GetLineSpacing, &Text::SetLineSpacing);
    p.Enum("horizontalOverflow", &Text::GetHorizontalOverflow, &Text::SetHorizontalOverflow,
           HorizontalWrapNames);
    p.Enum("verticalOverflow", &Text::GetVerticalOverflow, &Text::SetVerticalOverflow, VerticalWrapNames);
    return p;
}

const Properties<Selectable>& SelectableProperties() {
    static const Properties<Selectable> p = [] {
        Properties<Selectable> p;
        p.Value("interactable", &Selectable::IsInteractable, &Selectable::SetInteractable);
        // Written as a path from the template's root. The target may come later in the tree than
        // the component naming it, which is why Build creates the whole tree before it applies
        // properties.
        p.Reference<Graphic>("targetGraphic", &Selectable::TargetGraphic, &Selectable::SetTargetGraphic);
        return p;
    }();
    return p;
}

const Properties<LayoutGroup>& LayoutGroupProperties() {
    static const Properties<LayoutGroup> p = [] {
        Properties<LayoutGroup> p;
        p.Custom(
            "padding",
            [](LayoutGroup& g, const json& j, ViewContext& ctx) {
                std::array<float, 4> v{};
                if (!ReadFloats(j, v)) return ctx.Fail("'padding' must be [left, right, top, bottom]");
                // The order is left, right, top, bottom, which differs from a sprite's border of
                // left, bottom, right, top.
                g.padding = {v[0], v[1], v[2], v[3]};
            },
            [](const LayoutGroup& g, json& j, const ViewContext&) {
                j["padding"] = {g.padding.left, g.padding.right, g.padding.top, g.padding.bottom};
            });
        p.EnumField("childAlignment", &LayoutGroup::childAlignment, AnchorNames);
        return p;
    }();
    return p;
}

template <class Linear>
Properties<Linear> LinearProperties() {
    using G = HorizontalOrVerticalLayoutGroup;
    // The fields belong to the base class shared by both linear groups, so the rows are made for
    // that base. The Include below then wraps them to take the concrete group.
    Properties<G> linear;
    linear.Include(LayoutGroupProperties());
    linear.Field("spacing", &G::spacing);
    linear.Field("childControlWidth", &G::childControlWidth);
    linear.Field("childControlHeight", &G::childControlHeight);
    linear.Field("childForceExpandWidth", &G::childForceExpandWidth);
    linear.Field("childForceExpandHeight", &G::childForceExpandHeight);
    linear.Field("reverseArrangement", &G::reverseArrangement);
    Properties<Linear> p;
    p.Include(linear);
    return p;
}

constexpr std::array<const char*, 2> SpaceNames = {"Local", "World"};

// A range as a number (a constant) or [min, max].
void ReadRange(const json& j, MinMax& out, const char* key, ViewContext& ctx) {
    // Both 3 and [1, 2] are accepted; a list of any other length is an error and leaves `out` as
    // it was.
    std::array<float, 2> v{};
    if (j.is_number())
        out = MinMax(j.get<float>());
    else if (ReadFloats(j, v))
        out = MinMax(v[0], v[1]);
    else
        view::FailKey(ctx, key, " must be a number or [min, max]");
}
json RangeJson(MinMax r) {
    // Equal ends collapse to the short form, so [2, 2] in a template is written back as 2.
    // ReadRange takes either form.
    return r.min == r.max ? json(r.min) : json{r.min, r.max};
}

Properties<ParticleSystem> ParticleProperties() {
    using P = ParticleSystem;
    Properties<P> p;
    p.Field("duration", &P::duration);
    p.Field("loop", &P::loop);
    p.Field("playOnAwake", &P::playOnAwake);
    for (auto range :
         {std::pair{"startLifetime", &P::startLifetime}, std::pair{"startSpeed", &P::startSpeed},
          std::pair{"startSize", &P::startSize}, std::pair{"startRotation", &P::startRotation}}) {
        // Named copies: clang 14 cannot capture structured bindings.
        const char* key = range.first;
        // Both copies are captured by value, since the lambdas live in the table long after this
        // loop has ended.
        auto member = range.second;
        p.Custom(
            key, [key, member](P& s, const json& j, ViewContext& ctx) { ReadRange(j, s.*member, key, ctx); },
            [key, member](const P& s, json& j, const ViewContext&) { j[key] = RangeJson(s.*member); });
    }
    // A member pointer can serve as the getter through std::invoke but cannot assign, so the
    // setter has to be a lambda. Field wraps plain members in the same way.
    p.Colour("startColor", &P::startColor, [](P& s, Color c) { s.startColor = c; });
    p.Field("maxParticles", &P::maxParticles);
    p.EnumField("simulationSpace", &P::simulationSpace, SpaceNames);
    p.Field("useUnscaledTime", &P::useUnscaledTime);
    p.Custom(
        "gravity",
        [](P& s, const json& j, ViewContext& ctx) {
            std::array<float, 3> v{};
            if (!ReadFloats(j, v)) return ctx.Fail("'gravity' must be [x, y, z]");
            s.gravity = {v[0], v[1], v[2]};
        },
        [](const P& s, json& j, const ViewContext&) {
            j["gravity"] = {s.gravity.x, s.gravity.y, s.gravity.z};
        });
    p.Field("seed", &P::seed);
    p.Field("rateOverTime", &P::rateOverTime);
    p.Custom(
        "bursts",
        [](P& s, const json& j, ViewContext& ctx) {
            // The template's list replaces whatever bursts the component started with, instead of
            // adding to them.
            s.bursts.clear();
            if (!j.is_array()) return ctx.Fail("'bursts' must be a list of [time, count]");
            for (const auto& b : j) {
                std::array<float, 2> v{};
                // A negative count is refused. The count is read as a float and cut to a whole
                // number, so [0.5, 10.7] gives 10 particles at 0.5.
                if (!ReadFloats(b, v) || v[1] < 0)
                    return ctx.Fail("'bursts' must be a list of [time, count]");
                s.bursts.push_back({v[0], static_cast<int>(v[1])});
            }
        },
        [](const P& s, json& j, const ViewContext&) {
            // Starting from an explicit array writes a system without bursts as []. An untouched
            // JSON value would be null, which the reader refuses.
            j["bursts"] = json::array();
            for (const auto& b : s.bursts) j["bursts"].push_back({b.time, b.count});
        });
    p.Field("shapeRadius", &P::shapeRadius);
    p.Field("shapeAngle", &P::shapeAngle);
    p.Custom(
        "sizeOverLifetime",
        [](P& s, const json& j, ViewContext& ctx) {
            // As with bursts, the keys given replace the existing ones. A faulty key stops the
            // reading with the earlier keys already stored, which does not matter because the
            // error makes Build destroy the tree.
            s.sizeOverLifetime.keys.clear();
            if (!j.is_array()) return ctx.Fail("'sizeOverLifetime' must be a list of [life, size]");
            for (const auto& k : j) {
                std::array<float, 2> v{};
                if (!ReadFloats(k, v)) return ctx.Fail("'sizeOverLifetime' must be a list of [life, size]");
                s.sizeOverLifetime.keys.emplace_back(v[0], v[1]);
            }
        },
        [](const P& s, json& j, const ViewContext&) {
            j["sizeOverLifetime"] = json::array();
            for (auto [t, v] : s.sizeOverLifetime.keys) j["sizeOverLifetime"].push_back({t, v});
        });
    p.Custom(
        "colorOverLifetime",
        [](P& s, const json& j, ViewContext& ctx) {
            s.colorOverLifetime.keys.clear();
            const char* form = "'colorOverLifetime' must be a list of [life, \"#RRGGBBAA\"]";
            if (!j.is_array()) return ctx.Fail(form);
            for (const auto& k : j) {
                Color c;
                // The shape is checked before k[1] is used, and ParseColor itself refuses a value
                // that is not a string.
                if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !view::ParseColor(k[1], c))
                    return ctx.Fail(form);
                s.colorOverLifetime.keys.emplace_back(k[0].get<float>(), c);
            }
        },
        [](const P& s, json& j, const ViewContext&) {
            j["colorOverLifetime"] = json::array();
            for (auto [t, c] : s.colorOverLifetime.keys)
                j["colorOverLifetime"].push_back({t, view::ColorText(c)});
        });
    p.Field("sortingOrder", &P::sortingOrder);
    p.Field("showInsideMaskOnly", &P::showInsideMaskOnly);
    return p;
}

// ---- registry

std::mutex registryMutex;
// A deque: an entry stays where it is while others are added, so prepared views may keep pointing at it.
std::deque<ComponentRegistry::Entry>& Entries() {
    // A local static is created on first use, so an entry can be added while other files' globals
    // are still being set up. Callers hold registryMutex while they use the list.
    static std::deque<ComponentRegistry::Entry> entries;
    return entries;
}

// Gives each engine component the name used as "type" in templates and the table of its
// properties. A component type that is not registered is rejected by PrepareNode and skipped by
// Serialize.
void RegisterEngineComponents() {
    using CR = ComponentRegistry;
    {
        Properties<Canvas> p;
        p.Value("sortingOrder", &Canvas::SortingOrder, &Canvas::SetSortingOrder);
        p.Value("overrideSorting", &Canvas::OverrideSorting, &Canvas::SetOverrideSorting);
        CR::Register<Canvas>("Canvas", std::move(p));
    }
    {
        Properties<CanvasScaler> p;
        p.Vec2("referenceResolution", &CanvasScaler::ReferenceResolution,
               &CanvasScaler::SetReferenceResolution);
        p.Value("match", &CanvasScaler::MatchWidthOrHeight, &CanvasScaler::SetMatchWidthOrHeight);
        CR::Register<CanvasScaler>("CanvasScaler", std::move(p));
    }
    {
        Properties<CanvasGroup> p;
        p.Value("alpha", &CanvasGroup::GetAlpha, &CanvasGroup::SetAlpha);
        p.Value("interactable", &CanvasGroup::IsInteractable, &CanvasGroup::SetInteractable);
        p.Value("blocksRaycasts", &CanvasGroup::BlocksRaycasts, &CanvasGroup::SetBlocksRaycasts);
        CR::Register<CanvasGroup>("CanvasGroup", std::move(p));
    }
    // These have no properties of their own but must still be registered, so that templates can
    // name them. The general "enabled" key works for them too, as Build handles it outside the
    // tables.
    CR::Register<GraphicRaycaster>("GraphicRaycaster");
    CR::Register<RectMask>("RectMask");
    CR::Register<SoftMask>("SoftMask");
    CR::Register<PolygonHitArea>("PolygonHitArea");
    CR::Register<Image>("Image", ImageProperties());
    CR::Register<RawImage>("RawImage", RawImageProperties());
    {
        Properties<Shadow> p;
        p.Colour("effectColor", &Shadow::EffectColor, &Shadow::SetEffectColor);
        p.Vec2("effectDistance", &Shadow::EffectDistance, &Shadow::SetEffectDistance);
        p.Value("useGraphicAlpha", &Shadow::UseGraphicAlpha, &Shadow::SetUseGraphicAlpha);
        CR::Register<Shadow>("Shadow", std::move(p));
    }
    CR::Register<Text>("Text", TextProperties());
    CR::Register<ParticleSystem>("ParticleSystem", ParticleProperties());
    {
        Properties<Button> p;
        p.Include(SelectableProperties());
        CR::Register<Button>("Button", std::move(p));
    }
    {
        Properties<Toggle> p;
        p.Include(SelectableProperties());
        p.Reference<Graphic>("graphic", &Toggle::CheckGraphic, &Toggle::SetCheckGraphic);
        // The setter takes a second argument, so it is wrapped to fit the single value that a row
        // passes.
        p.Value("isOn", &Toggle::IsOn, [](Toggle& t, bool on) { t.SetIsOn(on, false); });
        CR::Register<Toggle>("Toggle", std::move(p));
    }
    {
        Properties<InputField> p;
        p.Include(SelectableProperties());
        p.Reference<Text>("textComponent", &InputField::TextComponent, &InputField::SetTextComponent);
        p.Reference<Graphic>("placeholder", &InputField::Placeholder, &InputField::SetPlaceholder);
        p.Value("characterLimit", &InputField::CharacterLimit, &InputField::SetCharacterLimit);
        p.Value("multiLine", &InputField::MultiLine, &InputField::SetMultiLine);
        p.Value("text", &InputField::GetText, &InputField::SetText);
        CR::Register<InputField>("InputField", std::move(p));
    }
    {
        Properties<ScrollRect> p;
        p.Reference<Object>("content", &ScrollRect::Content, &ScrollRect::SetContent);
        // A viewport that is the scroll rect's own object is left out of the written template.
        p.Reference<Object>("viewport", &ScrollRect::Viewport, &ScrollRect::SetViewport)
            .WrittenWhen([](const ScrollRect& s) { return s.Viewport() != s.GetObject(); });
        p.Value("horizontal", &ScrollRect::Horizontal, &ScrollRect::SetHorizontal);
        p.Value("vertical", &ScrollRect::Vertical, &ScrollRect::SetVertical);
        p.Value("inertia", &ScrollRect::Inertia, &ScrollRect::SetInertia);
        p.Value("decelerationRate", &ScrollRect::DecelerationRate, &ScrollRect::SetDecelerationRate);
        p.Enum("movementType", &ScrollRect::GetMovementType, &ScrollRect::SetMovementType, MovementNames);
        CR::Register<ScrollRect>("ScrollRect", std::move(p));
    }
    {
        Properties<LayoutElement> p;
        p.Value("ignoreLayout", &LayoutElement::IgnoreLayout, &LayoutElement::SetIgnoreLayout);
        p.Field("minWidth", &LayoutElement::minWidth);
        p.Field("minHeight", &LayoutElement::minHeight);
        p.Field("preferredWidth", &LayoutElement::preferredWidth);
        p.Field("preferredHeight", &LayoutElement::preferredHeight);
        p.Field("flexibleWidth", &LayoutElement::flexibleWidth);
        p.Field("flexibleHeight", &LayoutElement::flexibleHeight);
        CR::Register<LayoutElement>("LayoutElement", std::move(p));
    }
    CR::Register<HorizontalLayoutGroup>("HorizontalLayoutGroup", LinearProperties<HorizontalLayoutGroup>());
    CR::Register<VerticalLayoutGroup>("VerticalLayoutGroup", LinearProperties<VerticalLayoutGroup>());
    {
        Properties<GridLayoutGroup> p;
        p.Include(LayoutGroupProperties());
        p.Vec2Field("cellSize", &GridLayoutGroup::cellSize);
        p.Vec2Field("spacing", &GridLayoutGroup::spacing);
        p.EnumField("startCorner", &GridLayoutGroup::startCorner, CornerNames);
        p.EnumField("startAxis", &GridLayoutGroup::startAxis, AxisNames);
        p.EnumField("constraint", &GridLayoutGroup::constraint, ConstraintNames);
        p.Field("constraintCount", &GridLayoutGroup::constraintCount);
        CR::Register<GridLayoutGroup>("GridLayoutGroup", std::move(p));
    }
    {
        Properties<PolygonCollider2D> p;
        p.Value("isTrigger", &PolygonCollider2D::IsTrigger, &PolygonCollider2D::SetIsTrigger);
        p.Custom(
            "points",
            [](PolygonCollider2D& c, const json& j, ViewContext& ctx) {
                // Points are gathered in a local list and handed over once the last one has been
                // read, so a faulty point leaves the collider's shape unchanged.
                std::vector<Vector2> pts;
                if (!j.is_array()) return ctx.Fail("'points' must be a list of [x, y]");
                for (auto& point : j) {
                    std::array<float, 2> v{};
                    if (!ReadFloats(point, v)) return ctx.Fail("'points' must be a list of [x, y]");
                    pts.push_back({v[0], v[1]});
                }
                c.SetPoints(std::move(pts));
            },
            [](const PolygonCollider2D& c, json& j, const ViewContext&) {
                j["points"] = json::array();
                for (Vector2 point : c.GetPoints()) j["points"].push_back(Vec2(point));
            });
        CR::Register<PolygonCollider2D>("PolygonCollider2D", std::move(p));
    }
}

void EnsureBuiltIns() {
    // Registration runs once even when several threads make the first lookup together. Nothing
    // called from RegisterEngineComponents may come back through here, since re-entering call_once
    // on the same flag would hang.
    static std::once_flag once;
    std::call_once(once, RegisterEngineComponents);
}

// ---- building

// The fields a description sets on a rectangle; the others keep their defaults.
struct RectValues {
    // An empty optional means the key was absent, which differs from a key that gives zero:
    // {"sizeDelta": [0, 0]} sets the size, while {} leaves the transform's own value.
    std::optional<Vector2> anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    std::optional<Vector3> localScale;
    std::optional<float> localRotationZ;

    void ApplyTo(RectTransform& rt) const {
        if (anchorMin) rt.anchorMin = *anchorMin;
        if (anchorMax) rt.anchorMax = *anchorMax;
        if (pivot) rt.pivot = *pivot;
        if (anchoredPosition) rt.anchoredPosition = *anchoredPosition;
        if (sizeDelta) rt.sizeDelta = *sizeDelta;
        if (localScale) rt.localScale = *localScale;
        if (localRotationZ) rt.localRotationZ = *localRotationZ;
    }
};

void ReadOptionalVec2(const json& j, const char* key, std::optional<Vector2>& out, ViewContext& ctx) {
    // Needed because ReadVec2 also reports success for a missing key; without this check a missing
    // field would be stored as a zero vector and overwrite the default.
    if (!j.contains(key)) return;
    Vector2 v{};
    if (ReadVec2(j, key, v, ctx)) out = v;
}

void ReadRect(RectValues& rt, const json& j, ViewContext& ctx) {
    // Faults are recorded one by one and reading goes on, so several bad fields are reported
    // together.
    if (!j.is_object()) {
        ctx.Fail("'rect' must be an object");
        return;
    }
    ReadOptionalVec2(j, "anchorMin", rt.anchorMin, ctx);
    ReadOptionalVec2(j, "anchorMax", rt.anchorMax, ctx);
    ReadOptionalVec2(j, "pivot", rt.pivot, ctx);
    ReadOptionalVec2(j, "anchoredPosition", rt.anchoredPosition, ctx);
    ReadOptionalVec2(j, "sizeDelta", rt.sizeDelta, ctx);
    // Two numbers leave depth unscaled: [2, 3] becomes (2, 3, 1).
    if (auto it = j.find("scale"); it != j.end()) {
        if (!it->is_array() || (it->size() != 2 && it->size() != 3))
            ctx.Fail("'scale' must be [x, y] or [x, y, z]");
        else
            rt.localScale = Vector3{(*it)[0].get<float>(), (*it)[1].get<float>(),
                                    it->size() == 3 ? (*it)[2].get<float>() : 1.0f};
    }
    if (j.contains("rotation")) {
        float rotation = 0;
        // Read returns nothing, so an unchanged error count is the sign that the rotation was
        // read. Otherwise the optional stays empty.
        std::size_t before = ctx.Errors().size();
        Read(j, "rotation", rotation, ctx);
        if (ctx.Errors().size() == before) rt.localRotationZ = rotation;
    }
}

}  // namespace

// One object of a prepared view, as plain data without live objects, so the same tree of nodes can
// be built any number of times.
struct PreparedView::Node {
    struct Part {
        // Points into the registry and is not owned. It stays valid because entries are replaced
        // in place and the deque does not move them when it grows.
        const ComponentRegistry::Entry* entry;
        // The component's whole JSON object, copied, so the prepared view does not depend on the
        // description it came from.
        json props;
    };
    std::string name;
    bool active = true;
    RectValues rect;
    std::vector<Part> components;
    std::vector<Node> children;
};

namespace {

using Node = PreparedView::Node;

// A component that exists but has not yet got its properties. `props` points into the node, so the
// prepared view has to outlive the build.
struct Pending {
    Component* component;
    const ComponentRegistry::Entry* entry;
    const json* props;
};

// Reads one object of a description and its children; a faulty part is left out with an error, as a build
// would leave it.
std::optional<Node> PrepareNode(const json& d, std::vector<std::string>& errors, const std::string& where) {
    // An object without a name is dropped with everything below it, so faults inside that subtree
    // are not reported until the name is there.
    if (!d.is_object() || !d.contains("name") || !d["name"].is_string()) {
        errors.push_back(where + ": every object needs a \"name\"");
        return std::nullopt;
    }
    Node node;
    node.name = d["name"].get<std::string>();
    node.active = d.value("active", true);
    // Errors carry the path from the root, such as "Root/Panel: 'children' must be a list".
    std::string here = where.empty() ? node.name : where + "/" + node.name;
    // Serves just to collect the rectangle's errors. It has no root or loader, so nothing that
    // resolves paths or loads sprites may run through it.
    ViewContext scratch(nullptr, nullptr);
    if (auto it = d.find("rect"); it != d.end()) {
        ReadRect(node.rect, *it, scratch);
        for (auto& e : scratch.Errors()) errors.push_back(here + ": " + e);
    }
    if (auto it = d.find("components"); it != d.end()) {
        if (!it->is_array())
            errors.push_back(here + ": 'components' must be a list");
        else
            for (auto& c : *it) {
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                    errors.push_back(here + ": a component needs a \"type\"");
                    continue;
                }
                // Types are resolved now, not at build time. A type registered later is unknown to
                // a view prepared earlier, which has to be prepared again.
                const auto* entry = ComponentRegistry::Find(c["type"].get<std::string>());
                if (!entry) {
                    errors.push_back(here + ": unknown component type '" + c["type"].get<std::string>() +
                                     "'");
                    continue;
                }
                node.components.push_back({entry, c});
            }
    }
    if (auto it = d.find("children"); it != d.end()) {
        if (!it->is_array())
            errors.push_back(here + ": 'children' must be a list");
        else
            for (auto& child : *it)
                if (auto built = PrepareNode(child, errors, here)) node.children.push_back(std::move(*built));
    }
    return node;
}

// Makes the object and its components; properties wait until the whole tree exists.
Object* Create(const Node& n, Object* parent, std::vector<Pending>& pending, bool root) {
    Object* o = World::Current().CreateObject(n.name, parent);
    if (root) o->SetActive(false);  // nothing wakes until the whole tree is built
    // The rectangle is set before the components are created, so a component finds its place
    // already laid out in the transform.
    n.rect.ApplyTo(o->Transform());
    // An object's components are queued before its children are visited, so the list runs parents
    // first. Build applies properties and binds children in that order.
    for (const auto& part : n.components)
        pending.push_back({part.entry->create(*o), part.entry, &part.props});
    for (const auto& child : n.children) Create(child, o, pending, false);
    return o;
}

void ApplyActive(Object& o, const Node& n) {
    // Nodes and objects are matched by position, which holds because Create adds the children in
    // node order.
    std::size_t i = 0;
    for (const auto& child : n.children)
        if (i < o.ChildCount()) ApplyActive(*o.Child(i++), child);
    // Children are switched off while the root is still inactive, so an object meant to start
    // inactive is not woken first. A root without a parent is skipped here; Build sets the root's
    // state itself.
    if (o.Parent() && !n.active) o.SetActive(false);
}

}  // namespace

// ---- property rows

namespace view {
// These functions let the templates in ViewProperties.h work with ViewContext as a mere forward
// declaration. `why` brings its own leading space or colon: "alpha" and " has the wrong type" give
// "'alpha' has the wrong type".
void FailKey(ViewContext& ctx, const char* key, const char* why) {
    ctx.Fail(std::string("'") + key + "'" + why);
}
Object* ResolvePath(ViewContext& ctx, const char*, const json& value) {
    // The value must be a string, which Properties::Reference checks first; get would throw on
    // another type. The key is unused because Resolve words its own error.
    return ctx.Resolve(value.get<std::string>());
}
std::string PathOf(const ViewContext& ctx, const Object* object) {
    return ctx.PathOf(object);
}
bool ParseColor(const json& value, Color& out) {
    // The type is tested first, as get<std::string> throws on a number or list.
    return value.is_string() && RichText::ParseColor(value.get<std::string>(), out);
}
json ColorText(Color c) {
    return ColorJson(c);
}
}  // namespace view

// ---- ViewContext

Object* ViewContext::Resolve(const std::string& path) {
    // Both "" and "." mean the root. PathOf writes the root as "", so a reference to it survives
    // being written and read.
    if (path.empty() || path == ".") return _root;
    Object* o = _root->Find(path);
    // The error is recorded here, so a caller that gets null should return without adding a second
    // one.
    if (!o) Fail("no object at '" + path + "' in the template");
    return o;
}

std::string ViewContext::PathOf(const Object* object) const {
    std::string path;
    // Climbs from the object and puts each parent's name in front: for Icon inside Panel below the
    // root, "Icon" becomes "Panel/Icon". The root's own name is left out, as Resolve starts from
    // the root.
    for (const Object* o = object; o && o != _root; o = o->Parent())
        path = path.empty() ? o->Name() : o->Name() + "/" + path;
    return path;
}

// ---- ComponentRegistry

void ComponentRegistry::Add(Entry e) {
    std::lock_guard lock(registryMutex);
    auto& entries = Entries();
    // A second registration under the same name overwrites the entry where it stands. Prepared
    // views that point at it then use the new functions.
    for (auto& existing : entries)
        if (existing.name == e.name) {
            existing = std::move(e);
            return;
        }
    entries.push_back(std::move(e));
}

const ComponentRegistry::Entry* ComponentRegistry::Find(std::string_view name) {
    // Must come before the lock: Add takes the same mutex, which is not recursive, so registering
    // while holding it would hang.
    EnsureBuiltIns();
    std::lock_guard lock(registryMutex);
    // The returned pointer is used after the lock is released. That works because entries are not
    // removed and keep their address as others are added.
    for (auto& e : Entries())
        if (e.name == name) return &e;
    return nullptr;
}

const ComponentRegistry::Entry* ComponentRegistry::FindFor(const Component& component) {
    EnsureBuiltIns();
    std::lock_guard lock(registryMutex);
    // Compares the object's actual type, so a class derived from a registered component is not
    // found under its base and needs an entry of its own.
    for (auto& e : Entries())
        if (e.type == std::type_index(typeid(component))) return &e;
    return nullptr;
}

// ---- ViewTemplate

Object* ViewTemplate::Instantiate(std::string_view name, Object* parent, ResLoader* loader,
                                  std::string* error) {
    std::string why;
    auto d = Resources::LoadViewTemplate(name, &why);
    if (!d) {
        // The loading error already names the template, so it is passed on as it is; errors from
        // Build do not, and get the name put in front below.
        if (error) *error = why;
        return nullptr;
    }
    Object* o = Build(*d, parent, loader, &why);
    if (!o && error) *error = "view template '" + std::string(name) + "': " + why;
    return o;
}

Object* ViewTemplate::Build(const json& d, Object* parent, ResLoader* loader, std::string* error) {
    // The temporary prepared view lives until this statement ends, which covers the whole build
    // and the pointers it keeps into the view.
    return Build(*Prepare(d), parent, loader, error);
}

std::shared_ptr<const PreparedView> ViewTemplate::Prepare(const json& d) {
    EnsureBuiltIns();
    auto view = std::make_shared<PreparedView>();
    // Faults are stored in the view rather than returned, so the result is not null even for a
    // broken description. Build reports them.
    if (auto root = PrepareNode(d, view->_errors, ""))
        view->_root = std::make_shared<const Node>(std::move(*root));
    return view;
}

Object* ViewTemplate::Build(const PreparedView& view, Object* parent, ResLoader* loader, std::string* error) {
    std::vector<Pending> pending;
    // Starts from a copy of the faults found while preparing. The tree is still built when there
    // are some, so that property and binding errors appear in the same report.
    std::vector<std::string> errors = view._errors;
    // Without a usable root there is nothing to create, but then PrepareNode has left an error and
    // the function returns null below.
    Object* root = view._root ? Create(*view._root, parent, pending, true) : nullptr;
    if (root) {
        ViewContext ctx(root, loader);
        for (auto& p : pending) {
            // Any component may start disabled ("enabled": false), as a particle's picture does.
            if (auto it = p.props->find("enabled"); it != p.props->end()) {
                // Without the key the component keeps the state it was created with. A value of
                // another type is an error, not a guess.
                if (it->is_boolean())
                    p.component->SetEnabled(it->get<bool>());
                else
                    errors.push_back(ctx.PathOf(p.component->GetObject()) + " " + p.entry->name +
                                     ": 'enabled' is not true or false");
            }
            if (!p.entry->apply) continue;
            // Property readers record errors without saying where. Those added since this mark get
            // the object's path and the component's type, as in "Panel/Icon Image: 'sprite' must
            // be a sprite name".
            std::size_t before = ctx.Errors().size();
            p.entry->apply(*p.component, *p.props, ctx);
            for (std::size_t i = before; i < ctx.Errors().size(); ++i)
                errors.push_back(ctx.PathOf(p.component->GetObject()) + " " + p.entry->name + ": " +
                                 ctx.Errors()[i]);
        }
        // Children are bound once every property is set, before anything wakes.
        for (auto& p : pending) {
            if (!p.entry->bind) continue;
            // A fresh binding for each component gathers its missing children into one message,
            // such as "Panel Tile lacks A, B" for a component type Tile on Panel.
            ChildBinding binding(*p.component->GetObject());
            p.entry->bind(*p.component, binding);
            if (binding.Complete()) continue;
            std::string where = ctx.PathOf(p.component->GetObject());
            // The root's path is empty, so the separating space is left out and the message starts
            // with the type.
            errors.push_back((where.empty() ? "" : where + " ") + p.entry->name + " " + binding.Error());
        }
    }
    if (!errors.empty()) {
        // The root has stayed inactive since Create, so a failed tree is removed before it has
        // been woken.
        if (root) World::Current().DestroyImmediate(root);
        if (error) {
            *error = errors.front();
            // Faults are joined in the order found, preparation first: "first; second; third".
            for (std::size_t i = 1; i < errors.size(); ++i) *error += "; " + errors[i];
        }
        return nullptr;
    }
    // With no errors left, the root exists and the objects match the nodes one to one.
    ApplyActive(*root, *view._root);
    // Wake the tree now, parents first, unless the template's root says it starts inactive.
    root->SetActive(view._root->active);
    return root;
}

json ViewTemplate::Serialize(const Object& root) {
    EnsureBuiltIns();
    // The context wants a mutable root, but writing uses it only to turn objects into paths.
    ViewContext ctx(const_cast<Object*>(&root), nullptr);
    // Held in a std::function so that the lambda can call itself for the children.
    std::function<json(const Object&)> write = [&](const Object& o) {
        json j;
        j["name"] = o.Name();
        // The object's own flag is written, not whether its parents are active, matching what
        // ApplyActive restores.
        j["active"] = o.ActiveSelf();
        const RectTransform& rt = o.Transform();
        // The rectangle is written in full, defaults included, with three numbers for the scale;
        // ReadRect accepts this form.
        j["rect"] = {
            {"anchorMin", Vec2(rt.anchorMin)}, {"anchorMax", Vec2(rt.anchorMax)},
            {"pivot", Vec2(rt.pivot)},         {"anchoredPosition", Vec2(rt.anchoredPosition)},
            {"sizeDelta", Vec2(rt.sizeDelta)}, {"scale", {rt.localScale.x, rt.localScale.y, rt.localScale.z}},
            {"rotation", rt.localRotationZ}};
        json comps = json::array();
        for (Component* c : o.Components()) {
            const auto* entry = ComponentRegistry::FindFor(*c);
            // A component of an unregistered type has no name to write, so it is left out without
            // an error and will be missing from a tree built from this JSON.
            if (!entry) continue;
            json cj;
            cj["type"] = entry->name;
            // Written just for disabled components. Build leaves the state alone when the key is
            // missing.
            if (!c->Enabled()) cj["enabled"] = false;
            if (entry->write) entry->write(*c, cj, ctx);
            comps.push_back(std::move(cj));
        }
        j["components"] = std::move(comps);
        json children = json::array();
        // Children keep their order, so a rebuilt tree has the same sibling order.
        for (std::size_t i = 0; i < o.ChildCount(); ++i) children.push_back(write(*o.Child(i)));
        j["children"] = std::move(children);
        return j;
    };
    return write(root);
}

}  // namespace engine
