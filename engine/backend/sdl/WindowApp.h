// engine/backend/sdl/WindowApp.h: the desktop window: a portrait window that can be resized (the picture
// keeps the phone's proportion, bars fill the rest), frames capped at 60 per second with vertical sync off,
// the mouse as the one pointer, keys and typed text, focus and minimise to the app's callbacks, close to
// quit.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/backend/sdl/Renderer.h"

struct SDL_Window;
union SDL_Event;

namespace engine::sdl {

class WindowApp {
public:
    static constexpr int FramesPerSecond = 60;

    struct Options {
        int referenceWidth = 1080;  // the proportion kept, and the largest size opened
        int referenceHeight = 1920;
        std::string title = "Quilbex";
    };

    WindowApp() = default;
    ~WindowApp();
    WindowApp(const WindowApp&) = delete;
    WindowApp& operator=(const WindowApp&) = delete;

    // Opens the window; false (logged) when there is no display.
    bool Open(const Options& options, std::shared_ptr<TextRenderer> text = nullptr);
    // Runs frames until quit is requested or `maxFrames` have run (-1: no limit); `afterFrame` runs after
    // each.
    std::int64_t Run(std::int64_t maxFrames, const std::function<void(std::int64_t frame)>& afterFrame = {});
    Renderer& GetRenderer() { return *_renderer; }
    // Feeds one SDL event to the engine (input, focus, pause, size, quit).
    void HandleEvent(const SDL_Event& e);

private:
    void FitViewport();
    void UpdateTextInput();

    SDL_Window* _window = nullptr;
    std::unique_ptr<Renderer> _renderer;
    SDL_Renderer* _native = nullptr;
    Options _options;
    int _viewX = 0, _viewY = 0, _viewW = 1, _viewH = 1;
    bool _pointerHeld = false;
    bool _minimised = false;
};

}  // namespace engine::sdl
