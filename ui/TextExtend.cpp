/*
 * Folds the lines of a text's layout into one height or width, and measures a bare string straight
 * from the font metrics.
 */
#include "ui/TextExtend.h"

#include <algorithm>

#include "engine/ui/FontMetrics.h"
#include "engine/ui/Text.h"

namespace {
constexpr float Area = 1000;
}

float TextExtend::GetPreferredHeight(const engine::Text& text) {
    // A wrapping text breaks at a width of 1000; for the others -1 stands for no limit.
    float maxWidth = text.GetHorizontalOverflow() == engine::HorizontalWrapMode::Wrap ? Area : -1;
    float h = 0;
    for (auto& line : text.Layout(maxWidth)) h += line.height;
    return h;
}

float TextExtend::GetPreferredWidth(const engine::Text& text) {
    float maxWidth = text.GetHorizontalOverflow() == engine::HorizontalWrapMode::Wrap ? Area : -1;
    float w = 0;
    // The widest line decides; a layout without lines gives 0.
    for (auto& line : text.Layout(maxWidth)) w = std::max(w, line.width);
    return w;
}

float TextExtend::GetPreferredWidthForFontSize(std::string_view str, std::string_view /*font*/,
                                               int fontSize) {
    // The installed metrics measure every face of the fallback chain alike.
    return engine::FontMetrics::Current().Advance(str, fontSize, false, false);
}
