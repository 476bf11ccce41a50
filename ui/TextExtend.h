// ui/TextExtend.h: measuring texts with the engine's font metrics.
#pragma once
#include <string_view>

namespace engine {
class Text;
}

class TextExtend {
public:
    // The preferred size of the text's current string in an area of 1000 x 1000 under its own settings.
    static float GetPreferredHeight(const engine::Text& text);
    static float GetPreferredWidth(const engine::Text& text);
    // The sum of the advances of the string's characters in `font` at `fontSize`, normal style.
    static float GetPreferredWidthForFontSize(std::string_view str, std::string_view font, int fontSize);

    TextExtend() = delete;
};
