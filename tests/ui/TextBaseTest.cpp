// The palette of the screens' texts and its template form.
#include "CaseNames.h"
#include "UiFixture.h"
#include "core/Util.h"
#include "engine/resources/ViewTemplate.h"
#include "ui/TextBase.h"

namespace {
// Pairs a colour type with the hex value it should give. The values are written out here rather
// than read from TextBase, so a change to its palette makes the test fail.
struct ColorCase {
    TextBase::TextColor type;
    const char* hex;  // "" keeps the colour the text had
};
const ColorCase ColorCases[] = {
    {TextBase::TextColor::MainBlack, "333333"}, {TextBase::TextColor::ViceBlack, "9f9fa5"},
    {TextBase::TextColor::White, "FFFFFF"},     {TextBase::TextColor::Yellow, "F7B638"},
    {TextBase::TextColor::Red, "DB1F0E"},       {TextBase::TextColor::Other, ""},
};
// Differs from the palette colours in its channels and has an alpha of 0.4, so a type that set the
// colour but left the old alpha would be noticed.
const engine::Color Before{0.1f, 0.2f, 0.3f, 0.4f};
}  // namespace

class TextBaseColor : public UiTest, public ::testing::WithParamInterface<ColorCase> {};

TEST_P(TextBaseColor, TheColourTypeSetsItsOpaqueColourAndOtherKeepsTheOldOne) {
    auto* text = World().CreateObject("TextTitle")->AddComponent<TextBase>();
    text->SetColor(Before);
    text->SetColorType(GetParam().type);
    // The 1 is the alpha, so each palette colour is expected fully opaque, while Other must keep
    // all four old channels, including the 0.4.
    engine::Color want = *GetParam().hex ? Util::ColorHtmlString(GetParam().hex, 1) : Before;
    EXPECT_EQ(text->GetColor(), want);
}

// Test names are built from the hex values, which differ from type to type. Other has none and
// needs a name of its own.
INSTANTIATE_TEST_SUITE_P(Palette, TextBaseColor, ::testing::ValuesIn(ColorCases), [](const auto& info) {
    return testsupport::TestName(TextBase::HexOf(info.param.type)[0] ? TextBase::HexOf(info.param.type)
                                                                     : "Other");
});

TEST_F(UiTest, TextBaseFontTypeReappliesTheColourOfItsType) {
    auto* text = World().CreateObject("TextTitle")->AddComponent<TextBase>();
    text->SetColorType(TextBase::TextColor::Red);
    // Overwrites the colour but not the type, which stays Red. SetFontType must then bring the red
    // back, although it was given only a font.
    text->SetColor(Before);
    text->SetFontType(TextBase::TextFont::Bold);
    EXPECT_EQ(text->FontType(), TextBase::TextFont::Bold);
    EXPECT_EQ(text->GetColor(), Util::ColorHtmlString("DB1F0E", 1));
    // The Bold type does not go through the font style, which stays Normal.
    EXPECT_EQ(text->GetFontStyle(), engine::FontStyle::Normal);
}

TEST_F(UiTest, TextBaseTemplatesCarryTheTextAndItsColourTypeAndRefuseAnUnknownOne) {
    // Registered before the first Build, which has to know the TextBase type named in the
    // template.
    TextBase::RegisterTemplateComponents();
    auto* obj = engine::ViewTemplate::Build(nlohmann::json::parse(
        R"({"name": "T", "components": [{"type": "TextBase", "text": "Hi", "fontSize": 40,
                                   "colorType": "Yellow", "fontType": "Bold"}]})"));
    ASSERT_TRUE(obj);
    auto* text = obj->GetComponent<TextBase>();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->GetText(), "Hi");
    EXPECT_EQ(text->GetFontSize(), 40);
    EXPECT_EQ(text->GetColor(), Util::ColorHtmlString("F7B638", 1));
    EXPECT_EQ(text->FontType(), TextBase::TextFont::Bold);
    auto written = engine::ViewTemplate::Serialize(*obj);
    // The type is written back by its name, not as a hex value, so the output can be read in again
    // as a template.
    EXPECT_EQ(written["components"][0]["colorType"], "Yellow");

    std::string error;
    // An unknown colour name fails the whole build and gives null instead of a text with a default
    // colour. The error names the field, so the author of a template can find it.
    EXPECT_FALSE(engine::ViewTemplate::Build(
        nlohmann::json::parse(R"({"name": "T", "components": [{"type": "TextBase", "colorType": "Pink"}]})"),
        nullptr, nullptr, &error));
    EXPECT_NE(error.find("colorType"), std::string::npos) << error;
}
