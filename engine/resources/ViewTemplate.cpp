#include "engine/resources/ViewTemplate.h"

#include <cstdio>
#include <map>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/World.h"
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
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

using nlohmann::json;

namespace {

// ---- JSON helpers

json Vec2(Vector2 v) {
    return {v.x, v.y};
}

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
    auto it = j.find(key);
    if (it == j.end()) return;
    try {
        out = it->get<T>();
    } catch (const json::exception&) {
        ctx.Fail(std::string("'") + key + "' has the wrong type");
    }
}

json ColorJson(Color c) {
    auto byte = [](float v) { return static_cast<int>(Clamp01(v) * 255.0f + 0.5f); };
    char buf[10];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    return buf;
}

bool ReadColor(const json& j, const char* key, Color& out, ViewContext& ctx) {
    auto it = j.find(key);
    if (it == j.end()) return false;
    if (!it->is_string() || !RichText::ParseColor(it->get<std::string>(), out)) {
        ctx.Fail(std::string("'") + key + "' must be a colour like \"#RRGGBBAA\"");
        return false;
    }
    return true;
}

template <class T>
T* ReadRef(const json& j, const char* key, ViewContext& ctx) {
    auto it = j.find(key);
    if (it == j.end()) return nullptr;
    if (!it->is_string()) {
        ctx.Fail(std::string("'") + key + "' must be a path");
        return nullptr;
    }
    Object* o = ctx.Resolve(it->get<std::string>());
    if (!o) return nullptr;
    if constexpr (std::is_same_v<T, Object>) {
        return o;
    } else {
        T* c = o->GetComponent<T>();
        if (!c) ctx.Fail(std::string("'") + key + "': no such component at '" + it->get<std::string>() + "'");
        return c;
    }
}

template <class T>
void WriteRef(json& j, const char* key, const T* target, const ViewContext& ctx) {
    if (!target) return;
    const Object* o;
    if constexpr (std::is_same_v<T, Object>)
        o = target;
    else
        o = target->GetObject();
    j[key] = ctx.PathOf(o);
}

template <class E>
void ReadEnum(const json& j, const char* key, E& out, std::initializer_list<const char*> names,
              ViewContext& ctx) {
    auto it = j.find(key);
    if (it == j.end()) return;
    int i = 0;
    for (const char* n : names) {
        if (it->is_string() && it->get<std::string>() == n) {
            out = static_cast<E>(i);
            return;
        }
        ++i;
    }
    ctx.Fail(std::string("'") + key + "' has an unknown value");
}

template <class E>
json EnumName(E v, std::initializer_list<const char*> names) {
    return *(names.begin() + static_cast<int>(v));
}

#define ANCHORS                                                                                         \
    "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight", "LowerLeft", \
        "LowerCenter", "LowerRight"

// ---- graphics

void ApplyGraphic(Graphic& g, const json& j, ViewContext& ctx) {
    Color c;
    if (ReadColor(j, "color", c, ctx)) g.SetColor(c);
    bool raycast = g.RaycastTarget();
    Read(j, "raycastTarget", raycast, ctx);
    g.SetRaycastTarget(raycast);
    if (auto it = j.find("shader"); it != j.end() && it->is_string())
        g.SetMaterial(std::make_shared<Material>(Shader::Find(it->get<std::string>())));
}

void WriteGraphic(const Graphic& g, json& j) {
    j["color"] = ColorJson(g.GetColor());
    j["raycastTarget"] = g.RaycastTarget();
    if (g.GetMaterial() && g.GetMaterial()->GetShader()) j["shader"] = g.GetMaterial()->GetShader()->Name();
}

void ApplyImage(Image& im, const json& j, ViewContext& ctx) {
    ApplyGraphic(im, j, ctx);
    if (auto it = j.find("sprite"); it != j.end()) {
        if (!it->is_string()) return ctx.Fail("'sprite' must be a sprite name");
        std::string error;
        std::string name = it->get<std::string>();
        auto sprite =
            ctx.Loader() ? ctx.Loader()->LoadSprite(name, &error) : Resources::LoadSprite(name, &error);
        // A name no sprite has is a fault of the layout; a shipped sprite that cannot be read costs only
        // its picture.
        if (!sprite && !Resources::HasSprite(name)) return ctx.Fail(error);
        if (sprite)
            im.SetSprite(sprite);
        else
            Logger::Error(error + "; " + im.GetObject()->Name() + " is shown without it");
    }
    Image::Type type = im.GetType();
    ReadEnum(j, "imageType", type, {"Simple", "Sliced", "Filled"}, ctx);
    im.SetType(type);
    Image::FillMethod method = im.GetFillMethod();
    ReadEnum(j, "fillMethod", method, {"Horizontal", "Vertical", "Radial360"}, ctx);
    im.SetFillMethod(method);
    float amount = im.GetFillAmount();
    Read(j, "fillAmount", amount, ctx);
    im.SetFillAmount(amount);
    int origin = im.GetFillOrigin();
    Read(j, "fillOrigin", origin, ctx);
    im.SetFillOrigin(origin);
    bool clockwise = im.FillClockwise();
    Read(j, "fillClockwise", clockwise, ctx);
    im.SetFillClockwise(clockwise);
    bool aspect = im.PreserveAspect();
    Read(j, "preserveAspect", aspect, ctx);
    im.SetPreserveAspect(aspect);
}

void WriteImage(const Image& im, json& j) {
    WriteGraphic(im, j);
    if (im.GetSprite()) j["sprite"] = im.GetSprite()->Name();
    j["imageType"] = EnumName(im.GetType(), {"Simple", "Sliced", "Filled"});
    if (im.GetType() == Image::Type::Filled) {
        j["fillMethod"] = EnumName(im.GetFillMethod(), {"Horizontal", "Vertical", "Radial360"});
        j["fillAmount"] = im.GetFillAmount();
        j["fillOrigin"] = im.GetFillOrigin();
        j["fillClockwise"] = im.FillClockwise();
    }
    if (im.PreserveAspect()) j["preserveAspect"] = true;
}

void ApplyText(Text& t, const json& j, ViewContext& ctx) {
    ApplyGraphic(t, j, ctx);
    std::string text = t.GetText();
    Read(j, "text", text, ctx);
    t.SetText(text);
    int size = t.GetFontSize();
    Read(j, "fontSize", size, ctx);
    t.SetFontSize(size);
    TextAnchor a = t.GetAlignment();
    ReadEnum(j, "alignment", a, {ANCHORS}, ctx);
    t.SetAlignment(a);
    FontStyle style = t.GetFontStyle();
    ReadEnum(j, "fontStyle", style, {"Normal", "Bold", "Italic", "BoldAndItalic"}, ctx);
    t.SetFontStyle(style);
    std::string font = t.GetFont();
    Read(j, "font", font, ctx);
    t.SetFont(font);
    bool rich = t.SupportRichText();
    Read(j, "richText", rich, ctx);
    t.SetSupportRichText(rich);
    float spacing = t.GetLineSpacing();
    Read(j, "lineSpacing", spacing, ctx);
    t.SetLineSpacing(spacing);
    HorizontalWrapMode h = t.GetHorizontalOverflow();
    ReadEnum(j, "horizontalOverflow", h, {"Wrap", "Overflow"}, ctx);
    t.SetHorizontalOverflow(h);
    VerticalWrapMode v = t.GetVerticalOverflow();
    ReadEnum(j, "verticalOverflow", v, {"Truncate", "Overflow"}, ctx);
    t.SetVerticalOverflow(v);
}

void WriteText(const Text& t, json& j) {
    WriteGraphic(t, j);
    j["text"] = t.GetText();
    j["fontSize"] = t.GetFontSize();
    j["alignment"] = EnumName(t.GetAlignment(), {ANCHORS});
    j["fontStyle"] = EnumName(t.GetFontStyle(), {"Normal", "Bold", "Italic", "BoldAndItalic"});
    if (!t.GetFont().empty()) j["font"] = t.GetFont();
    j["richText"] = t.SupportRichText();
    j["lineSpacing"] = t.GetLineSpacing();
    j["horizontalOverflow"] = EnumName(t.GetHorizontalOverflow(), {"Wrap", "Overflow"});
    j["verticalOverflow"] = EnumName(t.GetVerticalOverflow(), {"Truncate", "Overflow"});
}

void ApplySelectable(Selectable& s, const json& j, ViewContext& ctx) {
    bool on = s.IsInteractable();
    Read(j, "interactable", on, ctx);
    s.SetInteractable(on);
    if (auto* g = ReadRef<Graphic>(j, "targetGraphic", ctx)) s.SetTargetGraphic(g);
}

void WriteSelectable(const Selectable& s, json& j, const ViewContext& ctx) {
    j["interactable"] = s.IsInteractable();
    WriteRef(j, "targetGraphic", s.TargetGraphic(), ctx);
}

void ApplyLayoutGroup(LayoutGroup& g, const json& j, ViewContext& ctx) {
    if (auto it = j.find("padding"); it != j.end()) {
        if (!it->is_array() || it->size() != 4)
            return ctx.Fail("'padding' must be [left, right, top, bottom]");
        g.padding = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(),
                     (*it)[3].get<float>()};
    }
    ReadEnum(j, "childAlignment", g.childAlignment, {ANCHORS}, ctx);
}

void WriteLayoutGroup(const LayoutGroup& g, json& j) {
    j["padding"] = {g.padding.left, g.padding.right, g.padding.top, g.padding.bottom};
    j["childAlignment"] = EnumName(g.childAlignment, {ANCHORS});
}

void ApplyLinear(HorizontalOrVerticalLayoutGroup& g, const json& j, ViewContext& ctx) {
    ApplyLayoutGroup(g, j, ctx);
    Read(j, "spacing", g.spacing, ctx);
    Read(j, "childControlWidth", g.childControlWidth, ctx);
    Read(j, "childControlHeight", g.childControlHeight, ctx);
    Read(j, "childForceExpandWidth", g.childForceExpandWidth, ctx);
    Read(j, "childForceExpandHeight", g.childForceExpandHeight, ctx);
    Read(j, "reverseArrangement", g.reverseArrangement, ctx);
}

void WriteLinear(const HorizontalOrVerticalLayoutGroup& g, json& j) {
    WriteLayoutGroup(g, j);
    j["spacing"] = g.spacing;
    j["childControlWidth"] = g.childControlWidth;
    j["childControlHeight"] = g.childControlHeight;
    j["childForceExpandWidth"] = g.childForceExpandWidth;
    j["childForceExpandHeight"] = g.childForceExpandHeight;
    j["reverseArrangement"] = g.reverseArrangement;
}

// ---- registry

std::mutex registryMutex;
std::vector<ComponentRegistry::Entry>& Entries() {
    static std::vector<ComponentRegistry::Entry> entries;
    return entries;
}

void RegisterEngineComponents() {
    using CR = ComponentRegistry;
    using Ctx = ViewContext;
    CR::Register<Canvas>(
        "Canvas",
        [](Canvas& c, const json& j, Ctx& ctx) {
            std::int32_t order = c.SortingOrder();
            bool over = c.OverrideSorting();
            Read(j, "sortingOrder", order, ctx);
            Read(j, "overrideSorting", over, ctx);
            c.SetSortingOrder(order);
            c.SetOverrideSorting(over);
        },
        [](const Canvas& c, json& j, const Ctx&) {
            j["sortingOrder"] = c.SortingOrder();
            j["overrideSorting"] = c.OverrideSorting();
        });
    CR::Register<CanvasScaler>(
        "CanvasScaler",
        [](CanvasScaler& s, const json& j, Ctx& ctx) {
            Vector2 ref = s.ReferenceResolution();
            float match = s.MatchWidthOrHeight();
            ReadVec2(j, "referenceResolution", ref, ctx);
            Read(j, "match", match, ctx);
            s.SetReferenceResolution(ref);
            s.SetMatchWidthOrHeight(match);
        },
        [](const CanvasScaler& s, json& j, const Ctx&) {
            j["referenceResolution"] = Vec2(s.ReferenceResolution());
            j["match"] = s.MatchWidthOrHeight();
        });
    CR::Register<CanvasGroup>(
        "CanvasGroup",
        [](CanvasGroup& g, const json& j, Ctx& ctx) {
            float alpha = g.GetAlpha();
            bool inter = g.IsInteractable(), blocks = g.BlocksRaycasts();
            Read(j, "alpha", alpha, ctx);
            Read(j, "interactable", inter, ctx);
            Read(j, "blocksRaycasts", blocks, ctx);
            g.SetAlpha(alpha);
            g.SetInteractable(inter);
            g.SetBlocksRaycasts(blocks);
        },
        [](const CanvasGroup& g, json& j, const Ctx&) {
            j["alpha"] = g.GetAlpha();
            j["interactable"] = g.IsInteractable();
            j["blocksRaycasts"] = g.BlocksRaycasts();
        });
    CR::Register<GraphicRaycaster>("GraphicRaycaster");
    CR::Register<RectMask>("RectMask");
    CR::Register<Image>("Image", ApplyImage, [](const Image& im, json& j, const Ctx&) { WriteImage(im, j); });
    CR::Register<RawImage>(
        "RawImage",
        [](RawImage& r, const json& j, Ctx& ctx) {
            ApplyGraphic(r, j, ctx);
            if (auto it = j.find("uvRect"); it != j.end()) {
                if (!it->is_array() || it->size() != 4)
                    return ctx.Fail("'uvRect' must be [x, y, width, height]");
                r.SetUvRect({(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(),
                             (*it)[3].get<float>()});
            }
        },
        [](const RawImage& r, json& j, const Ctx&) {
            WriteGraphic(r, j);
            Rect uv = r.GetUvRect();
            j["uvRect"] = {uv.x, uv.y, uv.width, uv.height};
        });
    CR::Register<Text>("Text", ApplyText, [](const Text& t, json& j, const Ctx&) { WriteText(t, j); });
    CR::Register<Button>(
        "Button", [](Button& b, const json& j, Ctx& ctx) { ApplySelectable(b, j, ctx); },
        [](const Button& b, json& j, const Ctx& ctx) { WriteSelectable(b, j, ctx); });
    CR::Register<Toggle>(
        "Toggle",
        [](Toggle& t, const json& j, Ctx& ctx) {
            ApplySelectable(t, j, ctx);
            if (auto* g = ReadRef<Graphic>(j, "graphic", ctx)) t.SetCheckGraphic(g);
            bool on = t.IsOn();
            Read(j, "isOn", on, ctx);
            t.SetIsOn(on, false);
        },
        [](const Toggle& t, json& j, const Ctx& ctx) {
            WriteSelectable(t, j, ctx);
            WriteRef(j, "graphic", t.CheckGraphic(), ctx);
            j["isOn"] = t.IsOn();
        });
    CR::Register<InputField>(
        "InputField",
        [](InputField& f, const json& j, Ctx& ctx) {
            ApplySelectable(f, j, ctx);
            if (auto* t = ReadRef<Text>(j, "textComponent", ctx)) f.SetTextComponent(t);
            if (auto* p = ReadRef<Graphic>(j, "placeholder", ctx)) f.SetPlaceholder(p);
            int limit = f.CharacterLimit();
            bool multi = f.MultiLine();
            std::string text = f.GetText();
            Read(j, "characterLimit", limit, ctx);
            Read(j, "multiLine", multi, ctx);
            Read(j, "text", text, ctx);
            f.SetCharacterLimit(limit);
            f.SetMultiLine(multi);
            f.SetText(text);
        },
        [](const InputField& f, json& j, const Ctx& ctx) {
            WriteSelectable(f, j, ctx);
            WriteRef(j, "textComponent", f.TextComponent(), ctx);
            WriteRef(j, "placeholder", f.Placeholder(), ctx);
            j["characterLimit"] = f.CharacterLimit();
            j["multiLine"] = f.MultiLine();
            j["text"] = f.GetText();
        });
    CR::Register<ScrollRect>(
        "ScrollRect",
        [](ScrollRect& s, const json& j, Ctx& ctx) {
            if (auto* o = ReadRef<Object>(j, "content", ctx)) s.SetContent(o);
            if (auto* o = ReadRef<Object>(j, "viewport", ctx)) s.SetViewport(o);
            bool h = s.Horizontal(), v = s.Vertical(), inertia = s.Inertia();
            float rate = s.DecelerationRate();
            ScrollRect::MovementType m = s.GetMovementType();
            Read(j, "horizontal", h, ctx);
            Read(j, "vertical", v, ctx);
            Read(j, "inertia", inertia, ctx);
            Read(j, "decelerationRate", rate, ctx);
            ReadEnum(j, "movementType", m, {"Unrestricted", "Clamped"}, ctx);
            s.SetHorizontal(h);
            s.SetVertical(v);
            s.SetInertia(inertia);
            s.SetDecelerationRate(rate);
            s.SetMovementType(m);
        },
        [](const ScrollRect& s, json& j, const Ctx& ctx) {
            WriteRef(j, "content", s.Content(), ctx);
            if (s.Viewport() != s.GetObject()) WriteRef(j, "viewport", s.Viewport(), ctx);
            j["horizontal"] = s.Horizontal();
            j["vertical"] = s.Vertical();
            j["inertia"] = s.Inertia();
            j["decelerationRate"] = s.DecelerationRate();
            j["movementType"] = EnumName(s.GetMovementType(), {"Unrestricted", "Clamped"});
        });
    CR::Register<LayoutElement>(
        "LayoutElement",
        [](LayoutElement& e, const json& j, Ctx& ctx) {
            bool ignore = e.IgnoreLayout();
            Read(j, "ignoreLayout", ignore, ctx);
            e.SetIgnoreLayout(ignore);
            Read(j, "minWidth", e.minWidth, ctx);
            Read(j, "minHeight", e.minHeight, ctx);
            Read(j, "preferredWidth", e.preferredWidth, ctx);
            Read(j, "preferredHeight", e.preferredHeight, ctx);
            Read(j, "flexibleWidth", e.flexibleWidth, ctx);
            Read(j, "flexibleHeight", e.flexibleHeight, ctx);
        },
        [](const LayoutElement& e, json& j, const Ctx&) {
            j["ignoreLayout"] = e.IgnoreLayout();
            j["minWidth"] = e.minWidth;
            j["minHeight"] = e.minHeight;
            j["preferredWidth"] = e.preferredWidth;
            j["preferredHeight"] = e.preferredHeight;
            j["flexibleWidth"] = e.flexibleWidth;
            j["flexibleHeight"] = e.flexibleHeight;
        });
    CR::Register<HorizontalLayoutGroup>(
        "HorizontalLayoutGroup", ApplyLinear,
        [](const HorizontalLayoutGroup& g, json& j, const Ctx&) { WriteLinear(g, j); });
    CR::Register<VerticalLayoutGroup>(
        "VerticalLayoutGroup", ApplyLinear,
        [](const VerticalLayoutGroup& g, json& j, const Ctx&) { WriteLinear(g, j); });
    CR::Register<GridLayoutGroup>(
        "GridLayoutGroup",
        [](GridLayoutGroup& g, const json& j, Ctx& ctx) {
            ApplyLayoutGroup(g, j, ctx);
            ReadVec2(j, "cellSize", g.cellSize, ctx);
            ReadVec2(j, "spacing", g.spacing, ctx);
            ReadEnum(j, "startCorner", g.startCorner, {"UpperLeft", "UpperRight", "LowerLeft", "LowerRight"},
                     ctx);
            ReadEnum(j, "startAxis", g.startAxis, {"Horizontal", "Vertical"}, ctx);
            ReadEnum(j, "constraint", g.constraint, {"Flexible", "FixedColumnCount", "FixedRowCount"}, ctx);
            Read(j, "constraintCount", g.constraintCount, ctx);
        },
        [](const GridLayoutGroup& g, json& j, const Ctx&) {
            WriteLayoutGroup(g, j);
            j["cellSize"] = Vec2(g.cellSize);
            j["spacing"] = Vec2(g.spacing);
            j["startCorner"] =
                EnumName(g.startCorner, {"UpperLeft", "UpperRight", "LowerLeft", "LowerRight"});
            j["startAxis"] = EnumName(g.startAxis, {"Horizontal", "Vertical"});
            j["constraint"] = EnumName(g.constraint, {"Flexible", "FixedColumnCount", "FixedRowCount"});
            j["constraintCount"] = g.constraintCount;
        });
    CR::Register<PolygonCollider2D>(
        "PolygonCollider2D",
        [](PolygonCollider2D& c, const json& j, Ctx& ctx) {
            bool trigger = c.IsTrigger();
            Read(j, "isTrigger", trigger, ctx);
            c.SetIsTrigger(trigger);
            if (auto it = j.find("points"); it != j.end()) {
                std::vector<Vector2> pts;
                if (!it->is_array()) return ctx.Fail("'points' must be a list of [x, y]");
                for (auto& p : *it) {
                    if (!p.is_array() || p.size() != 2) return ctx.Fail("'points' must be a list of [x, y]");
                    pts.push_back({p[0].get<float>(), p[1].get<float>()});
                }
                c.SetPoints(std::move(pts));
            }
        },
        [](const PolygonCollider2D& c, json& j, const Ctx&) {
            j["isTrigger"] = c.IsTrigger();
            j["points"] = json::array();
            for (Vector2 p : c.GetPoints()) j["points"].push_back(Vec2(p));
        });
}

void EnsureBuiltIns() {
    static std::once_flag once;
    std::call_once(once, RegisterEngineComponents);
}

// ---- building

bool ReadRect(RectTransform& rt, const json& j, ViewContext& ctx) {
    if (!j.is_object()) {
        ctx.Fail("'rect' must be an object");
        return false;
    }
    ReadVec2(j, "anchorMin", rt.anchorMin, ctx);
    ReadVec2(j, "anchorMax", rt.anchorMax, ctx);
    ReadVec2(j, "pivot", rt.pivot, ctx);
    ReadVec2(j, "anchoredPosition", rt.anchoredPosition, ctx);
    ReadVec2(j, "sizeDelta", rt.sizeDelta, ctx);
    if (auto it = j.find("scale"); it != j.end()) {
        if (!it->is_array() || (it->size() != 2 && it->size() != 3))
            ctx.Fail("'scale' must be [x, y] or [x, y, z]");
        else
            rt.localScale = {(*it)[0].get<float>(), (*it)[1].get<float>(),
                             it->size() == 3 ? (*it)[2].get<float>() : 1.0f};
    }
    Read(j, "rotation", rt.localRotationZ, ctx);
    return true;
}

struct Pending {
    Component* component;
    const ComponentRegistry::Entry* entry;
    const json* props;
};

// Makes the object and its components; properties wait until the whole tree exists.
Object* Create(const json& d, Object* parent, std::vector<Pending>& pending, std::vector<std::string>& errors,
               const std::string& where) {
    if (!d.is_object() || !d.contains("name") || !d["name"].is_string()) {
        errors.push_back(where + ": every object needs a \"name\"");
        return nullptr;
    }
    std::string name = d["name"].get<std::string>();
    std::string here = where.empty() ? name : where + "/" + name;
    Object* o = World::Current().CreateObject(name, parent);
    if (where.empty()) o->SetActive(false);  // nothing wakes until the whole tree is built
    ViewContext scratch(o, nullptr);
    if (auto it = d.find("rect"); it != d.end()) {
        ReadRect(o->Transform(), *it, scratch);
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
                const auto* entry = ComponentRegistry::Find(c["type"].get<std::string>());
                if (!entry) {
                    errors.push_back(here + ": unknown component type '" + c["type"].get<std::string>() +
                                     "'");
                    continue;
                }
                pending.push_back({entry->create(*o), entry, &c});
            }
    }
    if (auto it = d.find("children"); it != d.end()) {
        if (!it->is_array())
            errors.push_back(here + ": 'children' must be a list");
        else
            for (auto& child : *it) Create(child, o, pending, errors, here);
    }
    return o;
}

void ApplyActive(Object& o, const json& d) {
    std::size_t i = 0;
    if (auto it = d.find("children"); it != d.end() && it->is_array())
        for (auto& child : *it)
            if (i < o.ChildCount()) ApplyActive(*o.Child(i++), child);
    if (o.Parent() && !d.value("active", true)) o.SetActive(false);
}

}  // namespace

// ---- ViewContext

Object* ViewContext::Resolve(const std::string& path) {
    if (path.empty() || path == ".") return _root;
    Object* o = _root->Find(path);
    if (!o) Fail("no object at '" + path + "' in the template");
    return o;
}

std::string ViewContext::PathOf(const Object* object) const {
    std::string path;
    for (const Object* o = object; o && o != _root; o = o->Parent())
        path = path.empty() ? o->Name() : o->Name() + "/" + path;
    return path;
}

// ---- ComponentRegistry

void ComponentRegistry::Add(Entry e) {
    std::lock_guard lock(registryMutex);
    auto& entries = Entries();
    for (auto& existing : entries)
        if (existing.name == e.name) {
            existing = std::move(e);
            return;
        }
    entries.push_back(std::move(e));
}

const ComponentRegistry::Entry* ComponentRegistry::Find(std::string_view name) {
    EnsureBuiltIns();
    std::lock_guard lock(registryMutex);
    for (auto& e : Entries())
        if (e.name == name) return &e;
    return nullptr;
}

const ComponentRegistry::Entry* ComponentRegistry::FindFor(const Component& component) {
    EnsureBuiltIns();
    std::lock_guard lock(registryMutex);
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
        if (error) *error = why;
        return nullptr;
    }
    Object* o = Build(*d, parent, loader, &why);
    if (!o && error) *error = "view template '" + std::string(name) + "': " + why;
    return o;
}

Object* ViewTemplate::Build(const json& d, Object* parent, ResLoader* loader, std::string* error) {
    EnsureBuiltIns();
    std::vector<Pending> pending;
    std::vector<std::string> errors;
    Object* root = Create(d, parent, pending, errors, "");
    if (root) {
        ViewContext ctx(root, loader);
        for (auto& p : pending) {
            if (!p.entry->apply) continue;
            std::size_t before = ctx.Errors().size();
            p.entry->apply(*p.component, *p.props, ctx);
            for (std::size_t i = before; i < ctx.Errors().size(); ++i)
                errors.push_back(ctx.PathOf(p.component->GetObject()) + " " + p.entry->name + ": " +
                                 ctx.Errors()[i]);
        }
    }
    if (!errors.empty()) {
        if (root) World::Current().DestroyImmediate(root);
        if (error) {
            *error = errors.front();
            for (std::size_t i = 1; i < errors.size(); ++i) *error += "; " + errors[i];
        }
        return nullptr;
    }
    ApplyActive(*root, d);
    // Wake the tree now, parents first, unless the template's root says it starts inactive.
    root->SetActive(d.value("active", true));
    return root;
}

json ViewTemplate::Serialize(const Object& root) {
    EnsureBuiltIns();
    ViewContext ctx(const_cast<Object*>(&root), nullptr);
    std::function<json(const Object&)> write = [&](const Object& o) {
        json j;
        j["name"] = o.Name();
        j["active"] = o.ActiveSelf();
        const RectTransform& rt = o.Transform();
        j["rect"] = {
            {"anchorMin", Vec2(rt.anchorMin)}, {"anchorMax", Vec2(rt.anchorMax)},
            {"pivot", Vec2(rt.pivot)},         {"anchoredPosition", Vec2(rt.anchoredPosition)},
            {"sizeDelta", Vec2(rt.sizeDelta)}, {"scale", {rt.localScale.x, rt.localScale.y, rt.localScale.z}},
            {"rotation", rt.localRotationZ}};
        json comps = json::array();
        for (Component* c : o.Components()) {
            const auto* entry = ComponentRegistry::FindFor(*c);
            if (!entry) continue;
            json cj;
            cj["type"] = entry->name;
            if (entry->write) entry->write(*c, cj, ctx);
            comps.push_back(std::move(cj));
        }
        j["components"] = std::move(comps);
        json children = json::array();
        for (std::size_t i = 0; i < o.ChildCount(); ++i) children.push_back(write(*o.Child(i)));
        j["children"] = std::move(children);
        return j;
    };
    return write(root);
}

}  // namespace engine
