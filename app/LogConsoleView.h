// app/LogConsoleView.h: draws the log console of test builds (ShowLogUtil) over the game each frame, in
// screen points with the origin top-left, and handles its toggles, its code field and its scrolling.
#pragma once
#include <string>
#include <unordered_map>

#include "engine/backend/sdl/Renderer.h"

class ShowLogUtil;

namespace app {

class LogConsoleView {
public:
    static constexpr int FontSize = 18;

    // One GUI pass: nothing while the console is off (IsShowLog false) or missing.
    void Draw(engine::sdl::Renderer& r, ShowLogUtil& console);

    // Lines of `text` word-wrapped to `width` (explicit line breaks kept).
    static std::vector<std::string> Wrap(engine::sdl::Renderer& r, const std::string& text, float width,
                                         int fontSize);

private:
    bool Pressed(engine::Rect rect) const;
    void Box(engine::sdl::Renderer& r, engine::Rect rect);
    bool Toggle(engine::sdl::Renderer& r, engine::Rect rect, bool value, const std::string& label);
    bool Button(engine::sdl::Renderer& r, engine::Rect rect, const std::string& label);
    void TextField(engine::sdl::Renderer& r, engine::Rect rect, std::string& text, int maxLength,
                   engine::Color color);
    float EntryHeight(engine::sdl::Renderer& r, const std::string& text, float width);

    bool _fieldFocused = false;
    bool _dragging = false;
    float _lastPointerY = 0;
    std::unordered_map<std::string, float> _heights;  // measured once per text and width
};

}  // namespace app
