/*
 * Keeps the window size in atomics, so any thread may read it.
 */
#include "engine/ui/Screen.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<int> width{1080};
std::atomic<int> height{1920};
}  // namespace

int Screen::Width() {
    return width.load();
}
int Screen::Height() {
    return height.load();
}

void Screen::SetSize(int w, int h) {
    // One bad side rejects both, keeping the previous size.
    if (w <= 0 || h <= 0) return;
    width = w;
    height = h;
}

}  // namespace engine
