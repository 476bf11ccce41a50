/*
 * Turns link markup into label text plus a list of character ranges, and those ranges into
 * rectangles that a tap is tested against. SetHyperlinkText cuts out the a-tags and notes where
 * each label lies, RebuildBoxes finds the same characters in the laid-out lines, and
 * OnPointerClick looks the tap up in the result. Both sides number characters through Counts and
 * SequenceLength, so a change there must keep the two numberings equal.
 */
#include "ui/TextHyperlink.h"

#include <algorithm>
#include <random>
#include <regex>

#include "engine/ui/FontMetrics.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/RichText.h"
#include "platform/links/LinkOpener.h"

namespace {
// The byte length of the UTF-8 sequence that starts with `lead`.
std::size_t SequenceLength(unsigned char lead) {
    // A stray continuation byte or an invalid lead counts as one byte, so a loop stepping by this
    // length moves on at each turn. For example 0xE4 >> 4 is 0xE, which gives 3.
    return lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
}
// Blanks stay out of the numbering, so a space or line break that is missing from the laid-out
// runs cannot shift a link's range.
bool Counts(char c) {
    return c != ' ' && c != '\n' && c != '\r' && c != '\t';
}
// Characters of the shown text that count for link ranges.
int CountedChars(const std::string& shown) {
    int n = 0;
    for (std::size_t i = 0; i < shown.size(); i += SequenceLength(static_cast<unsigned char>(shown[i])))
        if (Counts(shown[i])) ++n;
    return n;
}
}  // namespace

void TextHyperlink::SetHyperlinkText(const std::string& markup) {
    static const std::regex link(R"(<a href=([^>\n\s]+)>([\s\S]*?)(</a>))");
    static const std::regex color(R"(<color=([^>\n\s]+)>([\s\S]*?)(</color>))");
    _hyperlinkInfoList.clear();
    std::string out;
    auto last = markup.cbegin();
    for (std::sregex_iterator it(markup.begin(), markup.end(), link), end; it != end; ++it) {
        const std::smatch& m = *it;
        out.append(last, m[0].first);
        last = m[0].second;
        std::string label = m[2].str(), shownLabel = label;
        std::smatch c;
        if (std::regex_search(label, c, color)) shownLabel = c[2].str();
        // Counted before the label is added, so `out` holds just the text in front of it. With "Hi
        // " before a link labelled "my shop", start is 2 and count 6, which gives the range 2 to
        // 7.
        int start = CountedChars(engine::RichText::Strip(out));
        out += label;
        int count = CountedChars(engine::RichText::Strip(shownLabel));
        // A label of blanks has nothing to tap: its text stays, but it gets no entry.
        if (count == 0) continue;
        _hyperlinkInfoList.push_back({start, start + count - 1, m[1].str(), {}});
    }
    out.append(last, markup.cend());
    SetText(out);
    RebuildBoxes();
}

void TextHyperlink::RebuildBoxes() {
    for (auto& info : _hyperlinkInfoList) info.BoxList.clear();
    if (_hyperlinkInfoList.empty()) return;
    const engine::FontMetrics& fm = engine::FontMetrics::Current();
    engine::Rect r = Transform().GetRect();
    bool wrap = GetHorizontalOverflow() == engine::HorizontalWrapMode::Wrap;
    std::vector<engine::TextLine> lines = Layout(wrap ? r.width : -1);
    float total = 0;
    for (auto& l : lines) total += l.height;
    int anchor = static_cast<int>(GetAlignment());
    // The nine anchors run row by row from the upper left, so 4 gives column 1 and row 1, the
    // middle.
    int col = anchor % 3, row = anchor / 3;
    // The upper edge of the first line, with y growing upwards. In a rectangle from 0 to 100, 40
    // of text start at 100, 70 or 40 for the upper, middle and lower row.
    float top = row == 0 ? r.yMax() : row == 1 ? r.center().y + total / 2 : r.y + total;
    int index = 0;
    for (const engine::TextLine& line : lines) {
        float x = col == 0 ? r.x : col == 1 ? r.center().x - line.width / 2 : r.xMax() - line.width;
        // Per link, the horizontal extent of its characters on this line.
        std::vector<std::pair<float, float>> spans(_hyperlinkInfoList.size(), {0, -1});
        for (const engine::TextRun& run : line.runs) {
            const engine::TextStyle& st = run.style;
            for (std::size_t i = 0; i < run.text.size();) {
                std::size_t n = SequenceLength(static_cast<unsigned char>(run.text[i]));
                if (Counts(run.text[i])) {
                    float from =
                        x + fm.Advance(std::string_view(run.text).substr(0, i), st.size, st.bold, st.italic);
                    float to = from + fm.Advance(std::string_view(run.text).substr(i, n), st.size, st.bold,
                                                 st.italic);
                    for (std::size_t k = 0; k < _hyperlinkInfoList.size(); ++k) {
                        const HyperlinkInfo& info = _hyperlinkInfoList[k];
                        if (index < info.StartIndex || index > info.EndIndex) continue;
                        auto& s = spans[k];
                        // The initial {0, -1} ends before it starts and marks a link without a
                        // character on this line so far; taking the minimum with that 0 would
                        // stretch the box.
                        if (s.second < s.first)
                            s = {from, to};
                        else
                            s = {std::min(s.first, from), std::max(s.second, to)};
                    }
                    ++index;
                }
                i += n;
            }
            x += fm.Advance(run.text, st.size, st.bold, st.italic);
        }
        for (std::size_t k = 0; k < spans.size(); ++k)
            if (spans[k].second >= spans[k].first)
                _hyperlinkInfoList[k].BoxList.push_back(
                    {spans[k].first, top - line.height, spans[k].second - spans[k].first, line.height});
        top -= line.height;
    }
}

void TextHyperlink::OnPointerClick(engine::PointerEventData& e) {
    engine::Vector2 local;
    if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(Transform(), e.position, local))
        return;
    // The rectangle or the layout may have changed since the last build, so the boxes are made
    // afresh before the lookup.
    RebuildBoxes();
    for (const HyperlinkInfo& info : _hyperlinkInfoList)
        for (const engine::Rect& box : info.BoxList)
            if (box.Contains(local)) {
                platform::LinkOpener::Current()->Open(info.Name);
                return;
            }
}

void TextHyperlink::Start() {
    TextBase::Start();
    // A text set through SetHyperlinkText before this point has already lost its a-tags, so its
    // links are kept and not parsed again.
    if (GetText().find("<a href=") != std::string::npos) SetHyperlinkText(GetText());
    if (_showTestBound) ShowBoundBoxes();
}

void TextHyperlink::ShowBoundBoxes() {
    std::mt19937 random{std::random_device{}()};
    std::uniform_real_distribution<float> channel(0, 1);
    for (std::size_t i = 0; i < _hyperlinkInfoList.size(); ++i)
        for (const engine::Rect& box : _hyperlinkInfoList[i].BoxList) {
            engine::Object* o = GetObject()->CreateChild("GOBoundBox[" + std::to_string(i) + "]");
            engine::RectTransform& rt = o->Transform();
            rt.sizeDelta = {box.width, box.height};
            rt.SetLocalPosition({box.center().x, box.center().y, 0});
            auto* image = o->AddComponent<engine::Image>();
            image->SetColor({channel(random), channel(random), channel(random), 0.5f});
            // The markers lie over the links and must not catch the taps meant for them.
            image->SetRaycastTarget(false);
        }
}
