/*
 * Keeps one shared metrics object behind a mutex, beginning with the estimate, and computes the
 * estimate's text widths.
 */
#include "engine/ui/FontMetrics.h"

#include <mutex>

namespace engine {

namespace {
std::mutex mutex;
std::shared_ptr<FontMetrics>& Slot() {
    // Built on first use, so it is ready even for a call made during static initialisation.
    static std::shared_ptr<FontMetrics> current = std::make_shared<EstimatedFontMetrics>();
    return current;
}
}  // namespace

const FontMetrics& FontMetrics::Current() {
    std::lock_guard lock(mutex);
    return *Slot();
}

void FontMetrics::Install(std::shared_ptr<FontMetrics> metrics) {
    std::lock_guard lock(mutex);
    Slot() = metrics ? std::move(metrics) : std::make_shared<EstimatedFontMetrics>();
}

float EstimatedFontMetrics::Advance(std::string_view utf8, int fontSize, bool bold, bool) const {
    int codePoints = 0;
    for (unsigned char ch : utf8)
        if ((ch & 0xC0) != 0x80) ++codePoints;
    return static_cast<float>(codePoints) * static_cast<float>(fontSize) * (bold ? 0.55f : 0.5f);
}

}  // namespace engine
