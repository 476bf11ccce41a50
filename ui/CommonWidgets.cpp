/*
 * Registers the shared widget types by name in the component registry, together with the
 * properties a view template can set on them. Some types bring their own registration function;
 * the rest go through the Add and AddOver helpers, which skip a name that is already known.
 * SwitchProperties and SpinnerProperties build the longer property lists, with small adapters
 * where a value is not a plain member of the widget. TextBase is registered first, since other
 * widgets contain it or build on it.
 */
#include "ui/CommonWidgets.h"

#include "engine/resources/ViewTemplate.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "ui/BtnCoin.h"
#include "ui/BtnCommon.h"
#include "ui/BtnIcon.h"
#include "ui/CGCoin.h"
#include "ui/GOCoin.h"
#include "ui/HeaderTitleBanner.h"
#include "ui/ImageOutline.h"
#include "ui/ImageSplash.h"
#include "ui/ImgStar.h"
#include "ui/ImgToast.h"
#include "ui/NavigationBar.h"
#include "ui/PolygonImage.h"
#include "ui/Pool.h"
#include "ui/RotationAniUtil.h"
#include "ui/RowCells.h"
#include "ui/SideStartAni.h"
#include "ui/SwitchBase.h"
#include "ui/TextHyperlink.h"
#include "ui/UIParticleSystem.h"

namespace {
template <class T>
void Add(const char* name) {
    // The first registration of a name stays in force, so RegisterTemplateComponents can be called
    // again without registering these types twice.
    if (!engine::ComponentRegistry::Find(name)) engine::ComponentRegistry::Register<T>(name);
}

template <class T>
void Add(const char* name, engine::Properties<T> properties) {
    if (!engine::ComponentRegistry::Find(name))
        engine::ComponentRegistry::Register<T>(name, std::move(properties));
}

// A widget derived from a registered component type: the base's properties, then its own.
template <class T>
void AddOver(const char* name, const char* base, engine::Properties<T> own = {}) {
    if (!engine::ComponentRegistry::Find(name))
        engine::ComponentRegistry::RegisterOver<T>(name, base, std::move(own));
}

engine::Properties<SwitchBase> SwitchProperties() {
    engine::Properties<SwitchBase> p;
    p.Field("animTime", &SwitchBase::AnimTime);
    p.Field("offPosition", &SwitchBase::OffPosition);
    p.Field("onPosition", &SwitchBase::OnPosition);
    // The inner lambdas are stored in the property list and outlive this helper, so they copy
    // `member`; `p` is held by reference because it is used only while the list is being built.
    auto colour = [&p](const char* key, engine::Color SwitchBase::*member) {
        p.Colour(
            key, [member](const SwitchBase& s) { return s.*member; },
            [member](SwitchBase& s, engine::Color c) { s.*member = c; });
    };
    colour("bgOffColor", &SwitchBase::BgOffColor);
    colour("bgOnColor", &SwitchBase::BgOnColor);
    colour("iconOffColor", &SwitchBase::IconOffColor);
    colour("iconOnColor", &SwitchBase::IconOnColor);
    // These flags sit one level deeper, in the BaseAnimation object inside the switch. A pointer
    // to a SwitchBase member cannot name them, so a getter and setter take both steps.
    auto flag = [&p](const char* key, bool BaseAnimation::*member) {
        p.Value(
            key, [member](const SwitchBase& s) { return s.BaseAnimation.*member; },
            [member](SwitchBase& s, bool on) { s.BaseAnimation.*member = on; });
    };
    flag("iconBasePositionChange", &BaseAnimation::IconBasePositionChange);
    flag("iconBaseColorChange", &BaseAnimation::IconBaseColorChange);
    flag("bgBaseColorChange", &BaseAnimation::BgBaseColorChange);
    return p;
}

engine::Properties<SideStartAni> SpinnerProperties() {
    engine::Properties<SideStartAni> p;
    // The template refers to whole objects, while the widget stores their RectTransforms. The
    // getter goes from the transform back to its object and keeps an unset part null; the setter
    // takes the transform of the object it is given.
    auto part = [&p](const char* key, engine::RectTransform* SideStartAni::*member) {
        p.Reference<engine::Object>(
            key,
            [member](const SideStartAni& s) -> const engine::Object* {
                return s.*member ? (s.*member)->GetObject() : nullptr;
            },
            [member](SideStartAni& s, engine::Object* o) { s.*member = &o->Transform(); });
    };
    part("up", &SideStartAni::_up);
    part("center", &SideStartAni::_center);
    part("down", &SideStartAni::_down);
    return p;
}
}  // namespace

void CommonWidgets::RegisterTemplateComponents() {
    // Also called from inside BtnCommon's registration below, so it runs more than once even in a
    // single pass.
    TextBase::RegisterTemplateComponents();
    ImgToast::RegisterTemplateComponents();
    BtnCommon::RegisterTemplateComponents();
    UIParticleSystem::RegisterTemplateComponents();
    ImageOutline::RegisterTemplateComponents();
    Add<BtnCoin>("BtnCoin");
    Add<GOCoin>("GOCoin");
    Add<CGCoin>("CGCoin");
    Add<BtnIcon>("BtnIcon");
    Add<NavigationBar>("NavigationBar");
    Add<ImageSplash>("ImageSplash");
    Add<HeaderTitleBanner>("HeaderTitleBanner");
    Add<ImgStar>("ImgStar");
    Add<CellSetting>("CellSetting");
    Add<CellFeedback>("CellFeedback");
    Add<PoolObject>("PoolObject");
    Add<SwitchBase>("SwitchBase", SwitchProperties());
    Add<SideStartAni>("SideStartAni", SpinnerProperties());
    {
        engine::Properties<RotationAniUtil> p;
        p.Field("speed", &RotationAniUtil::Speed);
        Add<RotationAniUtil>("RotationAniUtil", std::move(p));
    }
    // Adds no properties of its own, so the list defaults to empty and the widget has just those
    // of "Image".
    AddOver<PolygonImage>("PolygonImage", "Image");
    {
        engine::Properties<TextHyperlink> p;
        // Goes through the getter and setter, so a value from a template takes the same path as a
        // call to SetShowTestBound.
        p.Value("showTestBound", &TextHyperlink::ShowTestBound, &TextHyperlink::SetShowTestBound);
        AddOver<TextHyperlink>("TextHyperlink", "TextBase", std::move(p));
    }
}
