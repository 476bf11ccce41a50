/*
 * Turns the text into styled lines and derives the preferred size from them. Runs splits the text
 * by style, Layout walks those runs word by word and measures them with the current font metrics,
 * and the preferred width and height are the maximum and the sum over the lines. Layout is
 * recomputed on every call; the setters mark the graphic dirty.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/ui/FontMetrics.h"

namespace engine {

void Text::SetText(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    MarkDirty();
}
void Text::SetFontSize(int size) {
    _fontSize = std::max(1, size);
    MarkDirty();
}
void Text::SetAlignment(TextAnchor a) {
    _alignment = a;
    MarkDirty();
}
void Text::SetFontStyle(FontStyle style) {
    _fontStyle = style;
    MarkDirty();
}
void Text::SetFont(std::string font) {
    _font = std::move(font);
    MarkDirty();
}
void Text::SetSupportRichText(bool on) {
    _richText = on;
    MarkDirty();
}
void Text::SetLineSpacing(float spacing) {
    _lineSpacing = spacing;
    MarkDirty();
}
void Text::SetHorizontalOverflow(HorizontalWrapMode m) {
    _hOverflow = m;
    MarkDirty();
}
void Text::SetVerticalOverflow(VerticalWrapMode m) {
    _vOverflow = m;
    MarkDirty();
}

std::string Text::DisplayText() const {
    return _richText ? RichText::Strip(_text) : _text;
}

std::vector<TextRun> Text::Runs() const {
    TextStyle base;
    base.color = GetColor();
    base.size = _fontSize;
    base.bold = IsBold();
    base.italic = _fontStyle == FontStyle::Italic || _fontStyle == FontStyle::BoldAndItalic;
    // With rich text off, tags are ordinary characters, so the whole text is a single run.
    if (!_richText) return {TextRun{_text, base}};
    return RichText::Parse(_text, base);
}

std::vector<TextLine> Text::Layout(float maxWidth) const {
    const FontMetrics& fm = FontMetrics::Current();
    auto measure = [&](const std::string& s, const TextStyle& st) {
        return fm.Advance(s, st.size, st.bold, st.italic);
    };
    // Starts with one line, so even an empty text has a line and a height.
    std::vector<TextLine> lines(1);
    auto addPiece = [&](std::string piece, const TextStyle& st) {
        TextLine& line = lines.back();
        float w = measure(piece, st);
        // Neighbouring words of equal style join into one run; the line takes the height of its
        // tallest piece.
        if (!line.runs.empty() && line.runs.back().style == st)
            line.runs.back().text += piece;
        else
            line.runs.push_back({std::move(piece), st});
        line.width += w;
        line.height = std::max(line.height, fm.LineHeight(st.size) * _lineSpacing);
    };
    for (const TextRun& run : Runs()) {
        std::size_t i = 0;
        const std::string& t = run.text;
        while (i < t.size()) {
            if (t[i] == '\n') {
                // An empty line takes its height from the run that holds the break, not from the
                // base font size.
                if (lines.back().height == 0)
                    lines.back().height = fm.LineHeight(run.style.size) * _lineSpacing;
                lines.emplace_back();
                ++i;
                continue;
            }
            // A word with the spaces after it.
            std::size_t j = i;
            while (j < t.size() && t[j] != ' ' && t[j] != '\n') ++j;
            while (j < t.size() && t[j] == ' ') ++j;
            std::string word = t.substr(i, j - i);
            i = j;
            // The first word of a line is placed without a width check, so a word wider than the
            // limit overflows instead of leaving an empty line before it.
            if (maxWidth >= 0 && !lines.back().runs.empty()) {
                // Trailing spaces don't count towards the fit. For a word of spaces alone, npos +
                // 1 wraps to 0 and trimmed is empty.
                std::string trimmed = word.substr(0, word.find_last_not_of(' ') + 1);
                // At 10 units a character and a limit of 50, "ab " takes 30 and "cd" brings it to
                // exactly 50, which fits. The small tolerance keeps rounding from breaking such a
                // line.
                if (lines.back().width + measure(trimmed, run.style) > maxWidth + 0.001f) {
                    lines.emplace_back();
                }
            }
            addPiece(std::move(word), run.style);
        }
    }
    float baseHeight = fm.LineHeight(_fontSize) * _lineSpacing;
    for (auto& line : lines) {
        // Trailing spaces take no room at the end of a line.
        if (!line.runs.empty()) {
            auto& last = line.runs.back();
            auto keep = last.text.find_last_not_of(' ');
            std::string trailing = keep == std::string::npos ? last.text : last.text.substr(keep + 1);
            line.width -= measure(trailing, last.style);
        }
        // Still zero for a line without pieces, such as the one after a final line break.
        if (line.height == 0) line.height = baseHeight;
    }
    return lines;
}

float Text::PreferredWidth() const {
    float w = 0;
    for (auto& line : Layout(-1)) w = std::max(w, line.width);
    return w;
}

float Text::PreferredHeight() const {
    // A negative width turns wrapping off in Layout.
    float maxWidth = _hOverflow == HorizontalWrapMode::Wrap ? Transform().Size().x : -1;
    float h = 0;
    for (auto& line : Layout(maxWidth)) h += line.height;
    return h;
}

void Text::Inspect(nlohmann::json& out) const {
    Graphic::Inspect(out);
    out["text"] = DisplayText();
    out["fontSize"] = _fontSize;
}

}  // namespace engine
