// engine/ui/Text.h: a text label: content (with rich-text tags), size, colour, alignment, style, wrapping.
#pragma once
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RichText.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

// One laid-out line: runs in order, the line's width and its height (line spacing applied).
struct TextLine {
    std::vector<TextRun> runs;
    float width = 0;
    float height = 0;
};

class Text : public Graphic, public LayoutSource {
public:
    const std::string& GetText() const { return _text; }
    void SetText(std::string text);
    int GetFontSize() const { return _fontSize; }
    void SetFontSize(int size);
    TextAnchor GetAlignment() const { return _alignment; }
    void SetAlignment(TextAnchor a);
    FontStyle GetFontStyle() const { return _fontStyle; }
    void SetFontStyle(FontStyle style);
    bool IsBold() const { return _fontStyle == FontStyle::Bold || _fontStyle == FontStyle::BoldAndItalic; }
    // A font name the renderer resolves ("" = the default chain).
    const std::string& GetFont() const { return _font; }
    void SetFont(std::string font);
    bool SupportRichText() const { return _richText; }
    void SetSupportRichText(bool on);
    float GetLineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float spacing);
    HorizontalWrapMode GetHorizontalOverflow() const { return _hOverflow; }
    void SetHorizontalOverflow(HorizontalWrapMode m);
    VerticalWrapMode GetVerticalOverflow() const { return _vOverflow; }
    void SetVerticalOverflow(VerticalWrapMode m);

    // What the player reads: the text without rich-text tags.
    std::string DisplayText() const;
    // The runs with styles resolved from the text's own colour, size and style.
    std::vector<TextRun> Runs() const;
    // Lines broken at line breaks and, when wrapping, at spaces to fit `maxWidth` (< 0: no limit).
    std::vector<TextLine> Layout(float maxWidth) const;
    // Width of the longest line without wrapping; height of the text wrapped to the current width.
    float PreferredWidth() const;
    float PreferredHeight() const;

    float PreferredSize(int axis) const override { return axis == 0 ? PreferredWidth() : PreferredHeight(); }
    void Inspect(nlohmann::json& out) const override;

private:
    std::string _text;
    int _fontSize = 14;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    FontStyle _fontStyle = FontStyle::Normal;
    std::string _font;
    bool _richText = true;
    float _lineSpacing = 1;
    HorizontalWrapMode _hOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode _vOverflow = VerticalWrapMode::Truncate;
};

}  // namespace engine
