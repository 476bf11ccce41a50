// The common widgets made from view templates by type name; the splash's version label; the second pool
// registry, whose templates are named by the pool.
#include "CaseNames.h"
#include "LogLines.h"
#include "ScratchViews.h"
#include "UiFixture.h"
#include "core/Settings.h"
#include "engine/resources/ViewTemplate.h"
#include "platform/android/JavaObject.h"
#include "ui/CommonWidgets.h"
#include "ui/HeaderTitleBanner.h"
#include "ui/ImageSplash.h"
#include "ui/ImgStar.h"
#include "ui/PolygonImage.h"
#include "ui/ResourceManager.h"
#include "ui/RotationAniUtil.h"
#include "ui/RowCells.h"
#include "ui/SideStartAni.h"
#include "ui/SwitchBase.h"
#include "ui/TextBase.h"
#include "ui/TextHyperlink.h"

namespace {

// A child of the template: {"name": ..., "components": [{"type": ...}]}.
std::string Child(const char* name, const char* type) {
    // The strings are pasted in unescaped, so neither may contain quotes or backslashes.
    return std::string(R"({"name": ")") + name + R"(", "components": [{"type": ")" + type + R"("}]})";
}

// One widget to build from JSON. The component and children strings are fragments placed inside
// array brackets, so each may hold several entries separated by commas.
struct WidgetCase {
    const char* type;
    std::string component;  // the widget's component entry, its settings included
    std::string children;   // what it binds
    // Gets the root object of the built view and tells whether the settings and bindings arrived.
    std::function<bool(engine::Object&)> check;
};

// The type doubles as the test's name, so no two rows of this table may share one. A row with
// empty children is a widget that needs none.
const WidgetCase Widgets[] = {
    {"SwitchBase", R"({"type": "SwitchBase", "animTime": 0.5, "iconOnColor": "#00FF00FF",
        "bgBaseColorChange": false}, {"type": "Image"}, {"type": "Button"})",
     Child("SelectedIcon", "Image"),
     [](engine::Object& o) {
         // The colour is full green, so g must be 1, and the animation flag comes from the same
         // component entry.
         auto* s = o.GetComponent<SwitchBase>();
         return s && s->SelectedIcon && s->BtnBg && s->AnimTime == 0.5f && s->IconOnColor.g == 1 &&
                !s->BaseAnimation.BgBaseColorChange;
     }},
    {"HeaderTitleBanner", R"({"type": "HeaderTitleBanner"})", Child("TextTitle", "TextBase"),
     [](engine::Object& o) { return o.GetComponent<HeaderTitleBanner>()->TextTitle != nullptr; }},
    {"ImgStar", R"({"type": "Image"}, {"type": "ImgStar"})",
     Child("EffTrail", "RectMask") + ", " + Child("ImgLight", "Image"),
     [](engine::Object& o) { return o.GetComponent<ImgStar>()->ImgLight != nullptr; }},
    {"CellSetting", R"({"type": "CellSetting"})",
     Child("TextContent", "TextBase") + ", " + Child("BtnArrow", "Button") + ", " +
         R"({"name": "SwitchBase", "components": [{"type": "SwitchBase"}, {"type": "Image"}], "children": [)" +
         Child("SelectedIcon", "Image") + "]}",
     [](engine::Object& o) { return o.GetComponent<CellSetting>()->SwitchBase != nullptr; }},
    {"CellFeedback", R"({"type": "CellFeedback"})",
     Child("TextTitle", "TextBase") + ", " + Child("ToggleCheck", "Toggle"),
     [](engine::Object& o) { return o.GetComponent<CellFeedback>()->ToggleCheck != nullptr; }},
    {"SideStartAni", R"({"type": "SideStartAni", "center": "Center"})", R"({"name": "Center"})",
     [](engine::Object& o) {
         // The center setting refers to an object by name and must end up pointing at that child;
         // up is not given and must stay unset.
         auto* s = o.GetComponent<SideStartAni>();
         return s->_center && s->_center->GetObject()->Name() == "Center" && !s->_up;
     }},
    {"RotationAniUtil", R"({"type": "RotationAniUtil", "speed": 2})", "",
     [](engine::Object& o) { return o.GetComponent<RotationAniUtil>()->Speed == 2; }},
    {"PolygonImage", R"({"type": "PolygonImage", "color": "#FF0000FF"})", "",
     [](engine::Object& o) { return o.GetComponent<PolygonImage>()->GetColor().g == 0; }},
    {"TextHyperlink", R"({"type": "TextHyperlink", "text": "a", "colorType": "Red", "showTestBound": true})",
     "",
     [](engine::Object& o) {
         // The colour type is given as a word and must arrive as the matching enum value.
         auto* t = o.GetComponent<TextHyperlink>();
         return t->ShowTestBound() && t->ColorType() == TextBase::TextColor::Red && t->GetText() == "a";
     }},
    {"ImageSplash", R"({"type": "ImageSplash"})",
     Child("ImgLogo", "Image") + ", " + Child("TextVsersion", "TextBase"),
     [](engine::Object& o) { return o.GetComponent<ImageSplash>()->ImgLogo != nullptr; }},
};

// Runs once per row of the table above, each time in a fresh fixture.
class WidgetTemplate : public UiTest, public ::testing::WithParamInterface<WidgetCase> {};

TEST_P(WidgetTemplate, IsBuiltByItsTypeNameWithItsSettingsAndChildren) {
    // Build finds components by type name, so the names have to be registered first. This runs in
    // each test of the suite, so repeated registration has to be harmless.
    CommonWidgets::RegisterTemplateComponents();
    const WidgetCase& c = GetParam();
    // The same wrapper serves every row; with no children the array is simply empty.
    std::string json =
        R"({"name": "W", "components": [)" + c.component + R"(], "children": [)" + c.children + "]}";
    std::string error;
    engine::Object* o =
        engine::ViewTemplate::Build(nlohmann::json::parse(json), MakeCanvas("Canvas"), nullptr, &error);
    // Stops here on a failed build, because the checks dereference the object.
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(c.check(*o));
}

INSTANTIATE_TEST_SUITE_P(Widgets, WidgetTemplate, ::testing::ValuesIn(Widgets),
                         [](const auto& info) { return testsupport::TestName(info.param.type); });

// The widgets that bind children by path (a reference setting such as SideStartAni's is no binding).
std::vector<WidgetCase> Binding() {
    std::vector<WidgetCase> out;
    // The type is a C string, so it is compared through std::string; a plain != against the
    // literal would compare addresses.
    for (const auto& c : Widgets)
        if (!c.children.empty() && c.type != std::string("SideStartAni")) out.push_back(c);
    return out;
}

// A suite of its own, so that the missing-child test gets the shorter list and not the whole
// table.
class WidgetChildren : public WidgetTemplate {};

TEST_P(WidgetChildren, AMissingChildFailsTheBuildNamingTheWidget) {
    CommonWidgets::RegisterTemplateComponents();
    const WidgetCase& c = GetParam();
    // The component entry is kept as it is and the children are left out entirely, so the binding
    // is the one thing that can fail.
    std::string json = R"({"name": "W", "components": [)" + c.component + "]}";
    std::string error;
    EXPECT_FALSE(
        engine::ViewTemplate::Build(nlohmann::json::parse(json), MakeCanvas("Canvas"), nullptr, &error));
    // The message has to name the widget's type, even where the root also carries an Image or a
    // Button.
    EXPECT_NE(error.find(c.type), std::string::npos) << error;
}

// ValuesIn copies the container, so the temporary vector may go away afterwards.
INSTANTIATE_TEST_SUITE_P(Widgets, WidgetChildren, ::testing::ValuesIn(Binding()),
                         [](const auto& info) { return testsupport::TestName(info.param.type); });

TEST_F(UiTest, TheSplashShowsTheAppVersionAndTheBuildCode) {
    // Settings and package info are global, so both are put back at the end. The check in between
    // is an EXPECT, which does not return early and skip that.
    nlohmann::json before = Settings::Current();
    Settings::Set({{"NetInfoService", {{"AppVersion", "2.3.1"}}}});
    platform::JavaRuntime::SetPackageInfo({"2.3.1", 231});
    engine::Object* o = MakeCanvas("Canvas")->CreateChild("Splash");
    auto* splash = o->AddComponent<ImageSplash>();
    // The label is bound by hand since no template is used, and it must be there before the frame
    // that fills it in.
    splash->TextVsersion = o->CreateChild("TextVsersion")->AddComponent<TextBase>();
    Frames(1);
    // The form is a v, the version, then the build code in brackets.
    EXPECT_EQ(splash->TextVsersion->GetText(), "v2.3.1(231)");
    platform::JavaRuntime::SetPackageInfo({});
    Settings::Set(before);
}

// Tests of the pool registry against a scratch template named "spark".
class ResourceManagerTest : public UiTest {
protected:
    // Runs after both members are set up, so the scratch folder exists before the template is
    // written to it.
    ResourceManagerTest() { views.Write("spark", R"({"name": "spark"})"); }
    ScratchViews views{"resources"};
    // A shared instance, not one owned by the fixture.
    ResourceManager& registry = ResourceManager::Get();
};

TEST_F(ResourceManagerTest, APoolIsMadeFromTheTemplateOfItsName) {
    EXPECT_EQ(registry.GetObject()->Name(), "ResourceManager");
    registry.InitPool("spark", 3, PoolInflationType::INCREMENT);
    Pool* pool = registry.FindPool("spark");
    ASSERT_TRUE(pool);
    // A start size of 3 with INCREMENT leaves four objects waiting, one more than asked for.
    EXPECT_EQ(pool->WaitingCount(), 4u);
    EXPECT_EQ(pool->RootObj()->Parent(), registry.GetObject());
    // The last argument is the size for a pool made on demand; 0 means none is to be made, which
    // does not matter here as the pool exists.
    engine::Object* obj = registry.GetObjectFromPool("spark", true, 0);
    ASSERT_TRUE(obj);
    EXPECT_TRUE(obj->ActiveSelf());
    // Returning through the transform deactivates the object and moves it back under the pool's
    // root.
    registry.ReturnTransformToPool(&obj->Transform());
    EXPECT_FALSE(obj->ActiveSelf());
    EXPECT_EQ(obj->Parent(), pool->RootObj());
}

TEST_F(ResourceManagerTest, AskingWithAutoCreateMakesTheMissingPoolFirst) {
    // Relies on no "spark" pool being left over from an earlier test.
    EXPECT_FALSE(registry.GetObjectFromPool("spark", true, 0)) << "no pool and none to be made";
    EXPECT_TRUE(registry.GetObjectFromPool("spark", true, 2));
    ASSERT_TRUE(registry.FindPool("spark"));
    // Only the successful request counts as in use.
    EXPECT_EQ(registry.FindPool("spark")->ObjectsInUse(), 1);
}

TEST_F(ResourceManagerTest, ANameWithoutATemplateIsLoggedAndMakesNoPool) {
    LogLines log;
    registry.InitPool("no_such_view", 2, PoolInflationType::INCREMENT);
    EXPECT_FALSE(registry.FindPool("no_such_view"));
    // The spelling is that of the logged message and has to match it.
    EXPECT_TRUE(log.Has("[ResourceManager] Invalide prefab name for pooling :no_such_view"));
    // Asking for a pool of 1 does not help when the template is missing: the result is still null,
    // and a second message follows.
    EXPECT_FALSE(registry.GetObjectFromPool("no_such_view", true, 1));
    EXPECT_TRUE(log.Has("[ResourceManager]:no_such_view pool is not init"));
}

}  // namespace
