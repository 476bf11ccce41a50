// Link texts: labels and ranges from the markup, one box per line from the laid-out text, taps that open
// the address through the link opener.
#include <memory>
#include <string>
#include <vector>

#include "CaseNames.h"
#include "UiFixture.h"
#include "engine/input/PointerEventData.h"
#include "engine/ui/FontMetrics.h"
#include "platform/links/LinkOpener.h"
#include "ui/TextHyperlink.h"

namespace {
// One markup case: shown is what must remain once the anchor tags are gone, and links lists the
// expected links in the order they appear in the markup.
struct LinkText {
    const char* name;
    const char* markup;
    const char* shown;
    struct Range {
        // Both ends are inclusive and count visible characters only, skipping tags, spaces and
        // line breaks. In "Read the terms now" the seven letters of "Readthe" come first, so
        // "terms" runs from 7 to 11.
        int start, end;
        const char* address;
        // Number of boxes expected, which is the number of lines the label covers.
        std::size_t lines;
    };
    std::vector<Range> links;
};
// In the two-line case "go" takes 0 and 1, "first" 2 to 6 and "second" 7 to 12, so one range spans
// both lines. An empty label yields no entry at all, and the characters around it close up.
const LinkText LinkTexts[] = {
    {"NoLink", "plain words", "plain words", {}},
    {"OneLink",
     "Read the <a href=https://example.org/terms>terms</a> now",
     "Read the terms now",
     {{7, 11, "https://example.org/terms", 1}}},
    {"ColouredLabel",
     "<a href=https://example.org/p><color=#ff0000>red page</color></a>!",
     "<color=#ff0000>red page</color>!",
     {{0, 6, "https://example.org/p", 1}}},
    {"TwoLinks",
     "<a href=http://a.org>a</a> and <a href=http://b.org>bb</a>",
     "a and bb",
     {{0, 0, "http://a.org", 1}, {4, 5, "http://b.org", 1}}},
    {"LabelOverTwoLines",
     "go\n<a href=https://c.org>first\nsecond</a>",
     "go\nfirst\nsecond",
     {{2, 12, "https://c.org", 2}}},
    {"EmptyLabelIsNoLink", "x<a href=https://d.org></a>y", "xy", {}},
};
}  // namespace

class TextHyperlinkTest : public UiTest {
protected:
    // The tests read the links and their boxes straight after this call, without running a frame.
    // Font size 40 and the 800 width are what the box checks below rely on.
    TextHyperlink* MakeText(const std::string& markup) {
        engine::Object* o = MakeCanvas("Root")->CreateChild("TextHyperlink");
        o->Transform().sizeDelta = {800, 300};
        auto* text = o->AddComponent<TextHyperlink>();
        text->SetFontSize(40);
        text->SetHyperlinkText(markup);
        return text;
    }
    // Takes a point in the text's own space, the space of the link boxes, and transforms it
    // because the click handler expects an event position. The handler is called directly, so no
    // raycast takes part.
    static void Tap(TextHyperlink& text, engine::Vector2 local) {
        engine::PointerEventData e;
        e.position = text.Transform().TransformPoint(local);
        text.OnPointerClick(e);
    }
    static std::vector<std::string> Opened() {
        // If another kind of opener is installed, the one-entry placeholder makes both the empty
        // checks and the exact comparisons fail instead of letting a test pass unnoticed.
        auto opener =
            std::dynamic_pointer_cast<platform::RecordingLinkOpener>(platform::LinkOpener::Current());
        return opener ? opener->Opened() : std::vector<std::string>{"<no recording opener>"};
    }
};

class TextHyperlinkMarkup : public TextHyperlinkTest, public ::testing::WithParamInterface<LinkText> {};

TEST_P(TextHyperlinkMarkup, LabelsStayInTheTextAndEachLinkGetsItsRangeAndABoxPerLine) {
    const LinkText& c = GetParam();
    TextHyperlink* text = MakeText(c.markup);
    EXPECT_EQ(text->GetText(), c.shown);
    // The loop indexes both lists by the same i, so a different count has to stop the test here.
    ASSERT_EQ(text->Links().size(), c.links.size());
    for (std::size_t i = 0; i < c.links.size(); ++i) {
        // A label's boxes go down line by line.
        float previousTop = 1e9f;
        const HyperlinkInfo& info = text->Links()[i];
        EXPECT_EQ(info.StartIndex, c.links[i].start) << i;
        EXPECT_EQ(info.EndIndex, c.links[i].end) << i;
        EXPECT_EQ(info.Name, c.links[i].address) << i;
        ASSERT_EQ(info.BoxList.size(), c.links[i].lines) << i;
        for (const engine::Rect& box : info.BoxList) {
            EXPECT_GT(box.width, 0);
            EXPECT_FLOAT_EQ(box.height, engine::FontMetrics::Current().LineHeight(40));
            // The y axis points up, so each box's top may reach at most the bottom of the box
            // before it. The huge starting value lets a label's first box through.
            EXPECT_LE(box.yMax(), previousTop + 0.01f);
            previousTop = box.y;
            // Within the text's rectangle.
            EXPECT_GE(box.x, -400.01f);
            EXPECT_LE(box.xMax(), 400.01f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Markup, TextHyperlinkMarkup, ::testing::ValuesIn(LinkTexts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextHyperlinkTest, ATapOnALinkOpensItsAddressAndATapBesideItOpensNothing) {
    TextHyperlink* text = MakeText("<a href=http://a.org>a</a> and <a href=https://b.org/x?y=1>bb</a>");
    // Copies of the boxes, in the same local space that Tap takes.
    const engine::Rect first = text->Links()[0].BoxList.at(0), second = text->Links()[1].BoxList.at(0);
    EXPECT_LT(first.xMax(), second.x);
    // Between the two labels: " and ".
    Tap(*text, {(first.xMax() + second.x) / 2, first.center().y});
    // y is the box's lower edge, so this point lies 5 units under the second label.
    Tap(*text, {second.center().x, second.y - 5});
    EXPECT_TRUE(Opened().empty());
    // The later label is tapped first, so the expected list shows the order of the taps and not
    // that of the markup. The query part of the address must come through whole.
    Tap(*text, second.center());
    Tap(*text, first.center());
    EXPECT_EQ(Opened(), (std::vector<std::string>{"https://b.org/x?y=1", "http://a.org"}));
}

TEST_F(TextHyperlinkTest, ALinkThatIsNotAWebAddressIsNotOpened) {
    TextHyperlink* text = MakeText("<a href=file:///etc/passwd>here</a>");
    // The link is still parsed and has a box, or there would be nothing to tap; only the opening
    // is refused.
    Tap(*text, text->Links().at(0).BoxList.at(0).center());
    EXPECT_TRUE(Opened().empty());
}

TEST_F(TextHyperlinkTest, ATemplateTextWithLinksIsReadAtStartAndTestBoundsAreShown) {
    engine::Object* o = MakeCanvas("Root")->CreateChild("TextHyperlink");
    o->Transform().sizeDelta = {800, 300};
    auto* text = o->AddComponent<TextHyperlink>();
    // SetText stores the raw markup as a template would, without the parsing call that MakeText
    // uses, so the frame below has to run before links are expected.
    text->SetText("see <a href=https://e.org>one</a> <a href=https://f.org>two</a>");
    text->SetShowTestBound(true);
    Frames(1);
    EXPECT_EQ(text->GetText(), "see one two");
    ASSERT_EQ(text->Links().size(), 2u);
    // Two links on one line give two bound objects, numbered from 0.
    EXPECT_NE(o->Find("GOBoundBox[0]"), nullptr);
    EXPECT_NE(o->Find("GOBoundBox[1]"), nullptr);
}
