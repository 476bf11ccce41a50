// Resources by name, per-owner loaders, and view templates built from JSON.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "CaseNames.h"
#include "UiFixture.h"
#include "engine/resources/ResLoader.h"
#include "engine/resources/Resources.h"
#include "engine/resources/ViewTemplate.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A private data root for the test, removed afterwards.
class DataRootTest : public UiTest {
protected:
    DataRootTest() {
        // The process id and the test name make the folder name distinct, so test processes
        // running side by side do not delete each other's files.
        root = fs::temp_directory_path() / ("quilbex_res_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids get reused, so a folder left by an interrupted run could still hold old
        // files. Removing a path that does not exist is not an error.
        fs::remove_all(root);
        fs::create_directories(root);
        ::setenv("QUILBEX_DATA_ROOT", root.c_str(), 1);
    }
    // The variable belongs to the whole process. If it stayed set, later tests would look for
    // their resources in a folder that has been deleted.
    ~DataRootTest() override {
        ::unsetenv("QUILBEX_DATA_ROOT");
        fs::remove_all(root);
    }
    // An output stream does not create folders, so the parent path is made first. The stream is a
    // temporary that closes at the end of its statement, so the file is complete on disk when this
    // returns. A relative path with ".." lands outside the root, which the name test relies on.
    void Write(const std::string& rel, const std::string& text) {
        fs::create_directories((root / rel).parent_path());
        std::ofstream(root / rel, std::ios::binary) << text;
    }
    // Writes an opaque red picture of the given size. The ASSERT needs a void function and leaves
    // only this helper when it fails, so the calling test would go on without the file.
    void WritePng(const std::string& rel, int w, int h) {
        std::vector<std::uint8_t> png;
        std::string error;
        ASSERT_TRUE(ImageCodec::EncodePng(Bitmap(w, h, {255, 0, 0, 255}), png, error));
        Write(rel, std::string(png.begin(), png.end()));
    }
    fs::path root;
};

// Three lookups are pinned here. L_0_0 exists with both extensions and must give the .json text,
// BoardskinTemplate exists only as .txt, and Bare is found under its exact name with no extension.
TEST_F(DataRootTest, TextNamesResolveByExtensionAndRejectEscapes) {
    Write("Level/L_0_0.json", "json");
    Write("Level/L_0_0.txt", "txt");
    Write("Template/BoardskinTemplate.txt", "table");
    Write("Bare", "bare");
    // This file really exists beside the root, so an empty result for "../outside" shows a refusal
    // and not just an absent file. "Level/../../outside" leads to the same file by a longer way:
    // Level/.. is the root, and the next ".." leaves it.
    Write("../outside.json", "secret");
    struct Case {
        const char* name;
        const char* text;  // nullptr: not found or refused
    } cases[] = {
        {"Level/L_0_0", "json"},    {"Template/BoardskinTemplate", "table"},
        {"Bare", "bare"},           {"Level/L_9_9", nullptr},
        {"../outside", nullptr},    {"Level/../../outside", nullptr},
        {"/etc/hostname", nullptr}, {"", nullptr},
        {"Level//L_0_0", nullptr},
    };
    for (auto& c : cases) {
        // A fresh string for each name, so a message left by an earlier case cannot satisfy the
        // check that a refusal gives a reason.
        std::string error;
        auto text = Resources::LoadText(c.name, &error);
        if (c.text) {
            ASSERT_TRUE(text.has_value()) << c.name << ": " << error;
            EXPECT_EQ(*text, c.text) << c.name;
        } else {
            EXPECT_FALSE(text.has_value()) << c.name;
            EXPECT_FALSE(error.empty()) << c.name;
        }
    }
    // The destructor removes only what is under the root, and this file lies next to it.
    fs::remove(root.parent_path() / "outside.json");
}

// A sprite is a PNG with an optional JSON of the same name beside it. Size comes from the picture,
// while border, pivot and outline come from the JSON. Without a JSON the sprite still loads and
// its pivot is the centre (0.5, 0.5). A JSON that is present but malformed makes the load fail
// instead of falling back to defaults.
TEST_F(DataRootTest, SpritesReadTheirMetadata) {
    WritePng("sprites/btn_frame.png", 40, 20);
    Write("sprites/btn_frame.json",
          R"({"border": [4, 5, 6, 7], "pivot": [0, 1], "outline": [[0,0],[1,0],[0.5,1]]})");
    WritePng("sprites/plain.png", 8, 8);
    WritePng("sprites/broken.png", 8, 8);
    // Two numbers where a border takes four. The picture itself is good, so the failure can come
    // only from the metadata.
    Write("sprites/broken.json", R"({"border": [1, 2]})");
    std::string error;
    auto s = Resources::LoadSprite("btn_frame", &error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->Name(), "btn_frame");
    EXPECT_EQ(s->Border(), (SpriteBorder{4, 5, 6, 7}));
    EXPECT_EQ(s->Pivot(), Vector2(0, 1));
    EXPECT_EQ(s->OutlineHint().size(), 3u);
    EXPECT_EQ(s->GetRect(), (Rect{0, 0, 40, 20}));
    auto plain = Resources::LoadSprite("plain", &error);
    ASSERT_TRUE(plain) << error;
    EXPECT_EQ(plain->Pivot(), Vector2(0.5f, 0.5f));
    EXPECT_FALSE(Resources::LoadSprite("broken", &error));
    EXPECT_NE(error.find("border"), std::string::npos);
    EXPECT_FALSE(Resources::LoadSprite("missing", &error));
    EXPECT_NE(error.find("missing"), std::string::npos);
}

TEST_F(DataRootTest, LoaderHoldsWhatItLoadedUntilUnloaded) {
    WritePng("sprites/coin.png", 8, 8);
    Write("views/coin_view.json", R"({"name": "Coin", "components": [{"type": "Image", "sprite": "coin"}]})");
    Object* canvas = MakeCanvas("Canvas");
    // A weak pointer, so the test sees when the last owner lets go without being an owner itself.
    std::weak_ptr<Sprite> watch;
    Object* view = nullptr;
    {
        auto loader = ResLoader::Allocate();
        std::string error;
        view = loader->Instantiate("coin_view", canvas, &error);
        ASSERT_TRUE(view) << error;
        watch = view->GetComponent<Image>()->GetSprite();
        // A second load shares the picture.
        EXPECT_EQ(loader->LoadSprite("coin"), watch.lock());
        // Takes away the view's share of the sprite. It must still be alive on the next line
        // because the loader holds it, and it must expire once UnloadAll gives that up.
        view->GetComponent<Image>()->SetSprite(nullptr);
        EXPECT_FALSE(watch.expired());
        loader->UnloadAll();
        EXPECT_TRUE(watch.expired());
    }
    // The view is looked for after one frame. The test requires it to be gone by then, not to
    // vanish inside UnloadAll.
    Frames(1);
    EXPECT_EQ(canvas->Find("Coin"), nullptr);
}

// The expected values mirror the test_panel template, so a change to that template has to be
// matched here and in the round-trip test.
TEST_F(UiTest, ViewTemplateBuildsTheDescribedTree) {
    Object* canvas = MakeCanvas("Canvas");
    std::string error;
    Object* panel = ViewTemplate::Instantiate("test_panel", canvas, nullptr, &error);
    ASSERT_TRUE(panel) << error;
    EXPECT_EQ(panel->Path(), "Canvas/TestPanel");
    EXPECT_EQ(panel->GetComponent<Canvas>()->SortingOrder(), 30);
    EXPECT_TRUE(panel->GetComponent<Canvas>()->OverrideSorting());
    EXPECT_FLOAT_EQ(panel->GetComponent<CanvasGroup>()->GetAlpha(), 0.5f);
    EXPECT_EQ(panel->Transform().WorldBounds(), (Rect{0, 0, 1080, 1920}));

    Object* close = panel->Find("Top/BtnClose");
    ASSERT_TRUE(close);
    // The button woke once the whole tree existed and took its own image as target.
    EXPECT_EQ(close->GetComponent<Button>()->TargetGraphic(), close->GetComponent<Image>());
    // The panel is 1080 by 1920, so the button's centre is expected at (1000, 1840), 80 units in
    // from the far edge on both axes.
    Rect r = close->Transform().WorldBounds();
    EXPECT_NEAR(r.center().x, 1080 - 80, 1e-3);
    EXPECT_NEAR(r.center().y, 1920 - 80, 1e-3);

    auto* title = panel->Find("Top/TextTitle")->GetComponent<Text>();
    EXPECT_EQ(title->DisplayText(), "Settings");
    EXPECT_EQ(title->GetAlignment(), TextAnchor::MiddleCenter);
    EXPECT_EQ(title->GetFontSize(), 48);

    // The template names these objects by path. After the build the component must hold pointers
    // to the very objects that Find returns in the same tree.
    auto* scroll = panel->Find("Scroll")->GetComponent<ScrollRect>();
    EXPECT_EQ(scroll->Content(), panel->Find("Scroll/Viewport/Content"));
    EXPECT_EQ(scroll->Viewport(), panel->Find("Scroll/Viewport"));
    EXPECT_FALSE(scroll->Horizontal());
    EXPECT_FLOAT_EQ(panel->Find("Scroll/Viewport/Content")->GetComponent<VerticalLayoutGroup>()->spacing, 10);

    // Find reaches inactive objects too, and their components are built and carry their properties
    // although the object is switched off.
    Object* hidden = panel->Find("Hidden");
    EXPECT_FALSE(hidden->ActiveSelf());
    EXPECT_TRUE(hidden->GetComponent<Toggle>()->IsOn());
    // Colour channels are bytes scaled to 0..1 in the order red, green, blue, alpha. An alpha of
    // 0x80 becomes 128 / 255, about 0.502.
    EXPECT_TRUE(panel->Find("ImgBg")->GetComponent<Image>()->GetColor() ==
                (Color{0x20 / 255.0f, 0x30 / 255.0f, 0x40 / 255.0f, 0x80 / 255.0f}));
}

// Compares JSON with JSON, not objects with objects: build, serialize, build again from that
// output, serialize again. A property that the writer emits but the reader ignores shows up as a
// difference unless it holds its default.
TEST_F(UiTest, ViewTemplateRoundTripsThroughSerialize) {
    Object* canvas = MakeCanvas("Canvas");
    std::string error;
    Object* panel = ViewTemplate::Instantiate("test_panel", canvas, nullptr, &error);
    ASSERT_TRUE(panel) << error;
    nlohmann::json first = ViewTemplate::Serialize(*panel);
    Object* copy = ViewTemplate::Build(first, canvas, nullptr, &error);
    ASSERT_TRUE(copy) << error;
    EXPECT_EQ(ViewTemplate::Serialize(*copy), first);
    // References are written as paths from the template's root, without the root's own name. The
    // indexes 2 and 3 depend on the order of the children in test_panel.
    EXPECT_EQ(first["children"][2]["components"][0]["content"], "Scroll/Viewport/Content");
    EXPECT_EQ(first["children"][3]["active"], false);
}

// errorPart is only searched for inside the message, so the wording around it is free to change.
struct BadTemplate {
    const char* name;
    const char* json;
    const char* errorPart;
};

// UiTest already brings in the gtest base class, so the parameter comes from WithParamInterface.
// TestWithParam would add that base a second time.
class BadTemplates : public UiTest, public ::testing::WithParamInterface<BadTemplate> {};

TEST_P(BadTemplates, FailWithTheReasonAndLeaveNothingBehind) {
    Object* canvas = MakeCanvas("Canvas");
    std::string error;
    // parse throws on malformed text, so each case has to be well-formed JSON whose content is
    // wrong. The child count is checked without running a frame: a failed build must have removed
    // its partial tree by the time it returns.
    Object* o = ViewTemplate::Build(nlohmann::json::parse(GetParam().json), canvas, nullptr, &error);
    EXPECT_EQ(o, nullptr);
    EXPECT_NE(error.find(GetParam().errorPart), std::string::npos) << error;
    EXPECT_EQ(canvas->ChildCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadTemplates,
    ::testing::Values(
        BadTemplate{"no name", R"({"components": []})", "name"},
        BadTemplate{"unknown type",
                    R"({"name": "P", "children": [{"name": "C", "components": [{"type": "Sparkle"}]}]})",
                    "P/C: unknown component type 'Sparkle'"},
        BadTemplate{"dangling reference",
                    R"({"name": "P", "components": [{"type": "ScrollRect", "content": "Nope/Content"}]})",
                    "Nope/Content"},
        BadTemplate{"bad colour", R"({"name": "P", "components": [{"type": "Image", "color": "teal-ish"}]})",
                    "colour"},
        BadTemplate{"bad vector", R"({"name": "P", "rect": {"sizeDelta": [1]}})", "sizeDelta"},
        BadTemplate{"missing sprite",
                    R"({"name": "P", "components": [{"type": "Image", "sprite": "no_such_sprite"}]})",
                    "no_such_sprite"}),
    testsupport::ByName{});

// A component registered by type name, binding a child by path when it wakes.
class Badge : public Component {
public:
    std::string label;
    // Stays null when there is no child named Label.
    Text* bound = nullptr;

protected:
    // Looks for a child although the badge sits on the parent. This works only because the builder
    // wakes components after the whole tree exists, not as it adds them.
    void Awake() override {
        if (auto* o = GetObject()->Find("Label")) bound = o->GetComponent<Text>();
    }
};

TEST_F(UiTest, RegisteredComponentsBuildWithTheirPropertiesAndSeeTheirChildren) {
    // The type name must be registered before Build, which refuses unknown types. The first
    // function fills the component from its JSON entry, with an empty label when the key is
    // absent, and the second writes the same key back for Serialize.
    ComponentRegistry::Register<Badge>(
        "Badge", [](Badge& b, const nlohmann::json& j, ViewContext&) { b.label = j.value("label", ""); },
        [](const Badge& b, nlohmann::json& j, const ViewContext&) { j["label"] = b.label; });
    Object* canvas = MakeCanvas("Canvas");
    std::string error;
    Object* o = ViewTemplate::Build(
        nlohmann::json::parse(R"({"name": "B", "components": [{"type": "Badge", "label": "new"}],
        "children": [{"name": "Label", "components": [{"type": "Text", "text": "3"}]}]})"),
        canvas, nullptr, &error);
    ASSERT_TRUE(o) << error;
    auto* badge = o->GetComponent<Badge>();
    EXPECT_EQ(badge->label, "new");
    ASSERT_TRUE(badge->bound);
    EXPECT_EQ(badge->bound->GetText(), "3");
    EXPECT_EQ(ViewTemplate::Serialize(*o)["components"][0]["label"], "new");
}

}  // namespace

namespace {

// A component that binds its children when a template builds it.
class Frame : public Component {
public:
    Button* button = nullptr;
    Image* icon = nullptr;
    Object* row = nullptr;
    Text* title = nullptr;
    // Paths are relative to the component's own object, and the empty path means that object
    // itself. The pointer's type decides what is bound: an Object pointer takes the child, a
    // component pointer takes that component on the child. Missing paths are reported in the order
    // of these calls.
    void BindChildren(ChildBinding& bind) {
        bind("", button);
        bind("Icon", icon);
        bind("Row", row);
        bind("Row/Title", title);
    }
};

// Unlike errorPart in BadTemplate, the error here is compared as a whole, so a change of wording
// or of the order of names breaks the case.
struct BindCase {
    const char* name;
    const char* children;  // the template's "children" list
    const char* error;     // "" when it builds
};

class ChildBindings : public UiTest, public ::testing::WithParamInterface<BindCase> {};

TEST_P(ChildBindings, BindEveryPathOrFailNamingAllMissingOnes) {
    // Frame has no properties of its own, so it is registered without reader and writer functions.
    // This line runs again for each case, so registering the same name repeatedly has to be
    // accepted.
    ComponentRegistry::Register<Frame>("Frame");
    Object* canvas = MakeCanvas("Canvas");
    std::string error;
    // The Button on the same object gives the empty path something to bind, which leaves the
    // children as the only thing that varies between cases.
    std::string text = std::string(R"({"name": "F", "components": [{"type": "Button"}, {"type": "Frame"}],
        "children": )") +
                       GetParam().children + "}";
    Object* o = ViewTemplate::Build(nlohmann::json::parse(text), canvas, nullptr, &error);
    // The first character of an empty string is the terminator, so this branch is taken only by
    // cases that expect a failure.
    if (*GetParam().error) {
        EXPECT_EQ(o, nullptr);
        EXPECT_EQ(error, GetParam().error);
        EXPECT_EQ(canvas->ChildCount(), 0u);
        return;
    }
    ASSERT_TRUE(o) << error;
    auto* frame = o->GetComponent<Frame>();
    EXPECT_EQ(frame->button, o->GetComponent<Button>());
    EXPECT_EQ(frame->icon, o->Find("Icon")->GetComponent<Image>());
    EXPECT_EQ(frame->row, o->Find("Row"));
    EXPECT_EQ(frame->title->GetText(), "T");
}

// With only Row present, Icon and Row/Title are listed but Row is not. An Icon object without an
// Image also counts as missing, and the message says that the component is what it lacks.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChildBindings,
    ::testing::Values(BindCase{"all there",
                               R"([{"name": "Icon", "components": [{"type": "Image"}]},
                     {"name": "Row", "children": [{"name": "Title", "components": [{"type": "Text", "text": "T"}]}]}])",
                               ""},
                      BindCase{"two missing", R"([{"name": "Row"}])", "Frame lacks Icon, Row/Title"},
                      BindCase{"child without its component",
                               R"([{"name": "Icon"}, {"name": "Row", "children": [{"name": "Title",
                     "components": [{"type": "Text"}]}]}])",
                               "Frame lacks Icon (without its component)"},
                      BindCase{"nothing there", "[]", "Frame lacks Icon, Row, Row/Title"}),
    testsupport::ByName{});

// For a nested object the message starts with its path below the root, here "Q" without "P". For a
// component on the root, as in the cases above, no path is written.
TEST_F(UiTest, AComponentOnANestedObjectNamesItsPathWhenChildrenAreMissing) {
    ComponentRegistry::Register<Frame>("Frame");
    Object* canvas = MakeCanvas("Canvas");
    std::string error;
    Object* o = ViewTemplate::Build(nlohmann::json::parse(R"({"name": "P", "children": [{"name": "Q",
        "components": [{"type": "Button"}, {"type": "Frame"}]}]})"),
                                    canvas, nullptr, &error);
    EXPECT_EQ(o, nullptr);
    EXPECT_EQ(error, "Q Frame lacks Icon, Row, Row/Title");
}

}  // namespace
