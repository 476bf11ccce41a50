// engine/ui/RichText.h: the markup of texts: <b>, <i>, <color=#RRGGBB[AA] or name>, <size=N>, and their
// closing tags. A tag that does not parse, or closes nothing open, stays in the text as written.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Types.h"

namespace engine {

struct TextStyle {
    Color color = Color::White();
    int size = 14;
    bool bold = false;
    bool italic = false;
    bool operator==(const TextStyle&) const = default;
};

struct TextRun {
    std::string text;
    TextStyle style;
};

class RichText {
public:
    // Runs of uniform style; line breaks stay inside the runs' text.
    static std::vector<TextRun> Parse(std::string_view markup, const TextStyle& base);
    // The text without its tags.
    static std::string Strip(std::string_view markup);
    // "#RRGGBB", "#RRGGBBAA" or a colour name (white, black, red, green, blue, yellow, grey...).
    static bool ParseColor(std::string_view text, Color& out);
};

}  // namespace engine
