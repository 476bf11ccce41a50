/*
 * Draws the log console and handles its input in one immediate-mode pass: each control tests the
 * pointer in the same call that paints it, so no widget objects exist. Draw takes the switches,
 * code text and scroll offset from ShowLogUtil and writes the changed values back. The view itself
 * keeps what spans frames: field focus, the drag, the last pointer height and a memo of entry
 * heights. The list is laid out from wrapped text, and the content height found in one pass limits
 * the scrolling of the next.
 */
#include "app/LogConsoleView.h"

#include <algorithm>

#include "core/ShowLogUtil.h"
#include "engine/core/World.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/ui/Screen.h"

namespace app {

using engine::Color;
using engine::Rect;

namespace {

constexpr Color BoxColor{0.1f, 0.1f, 0.1f, 0.7f};
constexpr Color ButtonColor{0.3f, 0.3f, 0.3f, 0.9f};
constexpr Color Green{0, 1, 0, 1};
constexpr float Pad = 4;

// The pointer in screen points, origin top-left.
engine::Vector2 PointerTopLeft() {
    // Input counts y from the bottom: on a screen 600 high, a pointer at y 100 becomes 500 here.
    engine::Vector2 p = engine::Input::PointerPosition();
    return {p.x, static_cast<float>(engine::Screen::Height()) - p.y};
}

bool Inside(Rect r, engine::Vector2 p) {
    // Left and top edges count as inside, right and bottom do not, so two rects sharing an edge
    // never both take a press.
    return p.x >= r.x && p.x < r.xMax() && p.y >= r.y && p.y < r.yMax();
}

std::size_t CodePoints(const std::string& s) {
    // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx). The two bytes C3 A9 of
    // "é" count as one, since A9 & C0 is 80.
    return static_cast<std::size_t>(std::count_if(
        s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

void PopCodePoint(std::string& s) {
    // Removes bytes from the back up to and including a lead byte, so no half character stays
    // behind; an empty string is left as it is.
    while (!s.empty()) {
        bool lead = (static_cast<unsigned char>(s.back()) & 0xC0) != 0x80;
        s.pop_back();
        if (lead) break;
    }
}

}  // namespace

bool LogConsoleView::Pressed(Rect rect) const {
    return engine::Input::GetPointerDown() && Inside(rect, PointerTopLeft());
}

void LogConsoleView::Box(engine::sdl::Renderer& r, Rect rect) {
    r.FillScreenRect(rect, BoxColor);
}

bool LogConsoleView::Toggle(engine::sdl::Renderer& r, Rect rect, bool value, const std::string& label) {
    // Flipped before drawing, so the mark shows the new state in the same frame. The caller must
    // store the returned value.
    if (Pressed(rect)) value = !value;
    // At a height of 30 the limit is min(20, 22), a box of 20 set 5 below the top; rows lower than
    // 28 shrink it.
    float box = std::min(20.0f, rect.height - 2 * Pad);
    Rect check{rect.x + Pad, rect.y + (rect.height - box) / 2, box, box};
    r.FillScreenRect(check, ButtonColor);
    if (value)
        r.FillScreenRect({check.x + 4, check.y + 4, check.width - 8, check.height - 8}, Color::White());
    float lh = r.ScreenLineHeight(FontSize);
    r.DrawScreenText(label, check.xMax() + Pad, rect.y + (rect.height - lh) / 2, FontSize, Color::White());
    return value;
}

bool LogConsoleView::Button(engine::sdl::Renderer& r, Rect rect, const std::string& label) {
    r.FillScreenRect(rect, ButtonColor);
    float lh = r.ScreenLineHeight(FontSize);
    float w = r.MeasureScreenText(label, FontSize);
    r.DrawScreenText(label, rect.x + (rect.width - w) / 2, rect.y + (rect.height - lh) / 2, FontSize,
                     Color::White());
    return Pressed(rect);
}

void LogConsoleView::TextField(engine::sdl::Renderer& r, Rect rect, std::string& text, int maxLength,
                               Color color) {
    // Focus changes only on a frame with a press: inside takes it, outside drops it, and otherwise
    // it stays.
    if (engine::Input::GetPointerDown()) _fieldFocused = Inside(rect, PointerTopLeft());
    if (_fieldFocused) {
        engine::Object* es = engine::World::Current().FindByName("EventSystem");
        // Without an event system no text is typed, but Backspace below still works.
        if (auto* system = es ? es->GetComponent<engine::EventSystem>() : nullptr)
            for (auto [cp, at] : engine::sdl::DecodeUtf8(system->TypedText())) {
                (void)cp;
                // The decoded value is not needed, only its byte offset: the length is found by
                // stepping over continuation bytes, and the original bytes are copied.
                std::size_t len = 1;
                while (at + len < system->TypedText().size() &&
                       (static_cast<unsigned char>(system->TypedText()[at + len]) & 0xC0) == 0x80)
                    ++len;
                // The limit counts characters, not bytes, and is tested for each one, so a long
                // input fills the field and the rest is dropped.
                if (CodePoints(text) < static_cast<std::size_t>(maxLength))
                    text += system->TypedText().substr(at, len);
            }
        // Runs after the typed text, so it removes a character added in the same frame.
        if (engine::Input::GetKeyDown(engine::KeyCode::Backspace)) PopCodePoint(text);
    }
    r.FillScreenRect(rect, _fieldFocused ? ButtonColor : BoxColor);
    float lh = r.ScreenLineHeight(FontSize);
    r.DrawScreenText(text, rect.x + Pad, rect.y + (rect.height - lh) / 2, FontSize, color);
}

std::vector<std::string> LogConsoleView::Wrap(engine::sdl::Renderer& r, const std::string& text, float width,
                                              int fontSize) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The `<=` matters for text that is empty or ends in a line break: "a\n" gives "a" and then an
    // empty line.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        std::string para = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::string line;
        std::size_t i = 0;
        while (i < para.size()) {
            std::size_t j = para.find(' ', i);
            // The word keeps its trailing space, so joining words restores the text; that space
            // counts in the measured width.
            std::string word = para.substr(i, j == std::string::npos ? std::string::npos : j - i + 1);
            i = j == std::string::npos ? para.size() : j + 1;
            if (!line.empty() && r.MeasureScreenText(line + word, fontSize) > width) {
                lines.push_back(line);
                line.clear();
            }
            // A word wider than the box is broken between its letters.
            while (r.MeasureScreenText(word, fontSize) > width && CodePoints(word) > 1) {
                std::string head;
                std::size_t k = 0;
                while (k < word.size()) {
                    std::size_t len = 1;
                    while (k + len < word.size() &&
                           (static_cast<unsigned char>(word[k + len]) & 0xC0) == 0x80)
                        ++len;
                    // The head always takes at least one character, so every round shortens the
                    // word.
                    if (!head.empty() && r.MeasureScreenText(head + word.substr(k, len), fontSize) > width)
                        break;
                    head += word.substr(k, len);
                    k += len;
                }
                lines.push_back(head);
                word.erase(0, head.size());
            }
            line += word;
        }
        lines.push_back(line);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

float LogConsoleView::EntryHeight(engine::sdl::Renderer& r, const std::string& text, float width) {
    // The font size is not in the key because it is constant. The width is cut to whole points, so
    // 435.2 and 435.9 share an entry.
    std::string key = std::to_string(static_cast<int>(width)) + '|' + text;
    auto it = _heights.find(key);
    if (it != _heights.end()) return it->second;
    // Two lines of height 20 give 2 * 20 + 8 = 48.
    float h =
        static_cast<float>(Wrap(r, text, width - 2 * Pad, FontSize).size()) * r.ScreenLineHeight(FontSize) +
        2 * Pad;
    // Entries come and go; a bounded memo is enough.
    if (_heights.size() > 4 * ShowLogUtil::MaxMessage) _heights.clear();
    _heights.emplace(std::move(key), h);
    return h;
}

void LogConsoleView::Draw(engine::sdl::Renderer& r, ShowLogUtil& c) {
    if (!c.IsShowLog) return;
    c.SetScreenHeight(static_cast<float>(engine::Screen::Height()));
    const Rect p = c.postion;
    const float x = p.x, y = p.y, w = p.width, h = p.height;
    Box(r, {x, y - 30, 150, 50});
    c.toggle_on = Toggle(r, {x + 2, y - 30, 150, 50}, c.toggle_on, "ShowLog");
    // The title toggle is drawn before this return, so a folded console can be opened again.
    if (!c.toggle_on) return;
    Box(r, p);
    Box(r, {x + 5, y + 5, w - 10, 30});
    c.toggle_info = Toggle(r, {x + 30, y + 10, 95, 30}, c.toggle_info, "Info");
    c.toggle_warn = Toggle(r, {x + 130, y + 10, 95, 30}, c.toggle_warn, "Warn");
    c.toggle_error = Toggle(r, {x + 230, y + 10, 95, 30}, c.toggle_error, "Error");
    c.toggle_exception = Toggle(r, {x + 330, y + 10, 95, 30}, c.toggle_exception, "Exception");
    // Any press on the screen clears the placeholder, before TextField runs, so typing never adds
    // to it.
    if (c.gmCode == "Enter GM Code" && engine::Input::GetPointerDown()) c.gmCode.clear();
    TextField(r, {x + 5, y + 40, w - 110, 30}, c.gmCode, 25, Green);
    Button(r, {x + 355, y + 40, 90, 30}, "Send");

    const Rect view{x + 5, y + 75, w - 10, h - 80};
    // Dragging inside the list scrolls it.
    engine::Vector2 pointer = PointerTopLeft();
    // A drag must start inside the list but goes on outside it until the pointer is released.
    if (engine::Input::GetPointerDown() && Inside(view, pointer)) _dragging = true;
    if (!engine::Input::GetPointer()) _dragging = false;
    // Moving the pointer up lowers its y and so raises the offset, and the text follows the
    // pointer.
    if (_dragging) c.scrollPosition.y -= pointer.y - _lastPointerY;
    // Stored on frames without a drag too, so a new drag does not jump by the distance from the
    // previous one.
    _lastPointerY = pointer.y;
    // With content of 500 and a view of 300 the offset stays within 0 to 200; content that fits
    // allows none.
    float maxScroll = std::max(0.0f, c.contentHeight - view.height);
    c.scrollPosition.y = std::clamp(c.scrollPosition.y, 0.0f, maxScroll);

    r.SetScreenClip(view);
    float content = 0;
    float lh = r.ScreenLineHeight(FontSize);
    for (const LogInfo& e : c.VisibleMessages()) {
        // EntryHeight takes the full width and subtracts the padding itself; its wrap width must
        // equal the one used below, or height and lines disagree.
        float eh = EntryHeight(r, e.logString, w);
        float top = y + 80 + content - c.scrollPosition.y;
        // Entries out of view skip wrapping and drawing, but their height still counts towards the
        // content.
        if (top + eh >= view.y && top <= view.yMax()) {
            auto lines = Wrap(r, e.logString, w - 2 * Pad, FontSize);
            // Middle-left: the wrapped block is centred in the entry's height.
            float ty = top + (eh - static_cast<float>(lines.size()) * lh) / 2;
            for (auto& line : lines) {
                r.DrawScreenText(line, x + Pad, ty, FontSize, ShowLogUtil::EntryColor(e.logType));
                ty += lh;
            }
        }
        content += eh + 2;
    }
    c.contentHeight = content;
    // Lifts the clip so that later drawing is not cut to the list.
    r.SetScreenClip(std::nullopt);
}

}  // namespace app
