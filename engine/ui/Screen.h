// engine/ui/Screen.h: the size of the window (or of the headless screen) in pixels.
#pragma once

namespace engine {

class Screen {
public:
    static int Width();
    static int Height();
    // The backend reports the window size; headless runs keep the default 1080 x 1920.
    static void SetSize(int width, int height);
};

}  // namespace engine
