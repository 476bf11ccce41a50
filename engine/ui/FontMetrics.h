// engine/ui/FontMetrics.h: how wide a run of text is. The renderer installs metrics from its real fonts;
// until then (headless) a fixed estimate stands in, and tests install their own.
#pragma once
#include <memory>
#include <string_view>

namespace engine {

class FontMetrics {
public:
    virtual ~FontMetrics() = default;
    // Width in reference units of a UTF-8 run without line breaks.
    virtual float Advance(std::string_view utf8, int fontSize, bool bold, bool italic) const = 0;
    // Distance between baselines of consecutive lines at line spacing 1.
    virtual float LineHeight(int fontSize) const = 0;

    static const FontMetrics& Current();
    // nullptr restores the estimate.
    static void Install(std::shared_ptr<FontMetrics> metrics);
};

// Every code point 0.5 em wide (0.55 em bold), lines 1.2 em apart.
class EstimatedFontMetrics : public FontMetrics {
public:
    float Advance(std::string_view utf8, int fontSize, bool bold, bool italic) const override;
    float LineHeight(int fontSize) const override { return 1.2f * static_cast<float>(fontSize); }
};

}  // namespace engine
