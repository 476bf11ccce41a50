/*
 * Opens an SDL window, picks a renderer for it, then turns SDL events into engine input and World
 * callbacks while pacing the frames. Open has to succeed before Run or HandleEvent, since both
 * work on the window and renderer it creates. The rectangle worked out by FitViewport is shared
 * state: the renderer and Screen take their size from it, and HandleEvent maps the mouse through
 * it. A pass of Run drains the events, steps the world, matches SDL's text input to the focused
 * field, then draws and sleeps until the next deadline.
 */
#include "engine/backend/sdl/WindowApp.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <string_view>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Screen.h"

namespace engine::sdl {

namespace {

// The range cases count from the first key, so KeyCode must keep its letters, digits and function
// keys in the same unbroken order as SDL: SDLK_c is two past SDLK_a and gives KeyCode::A + 2. Keys
// with no mapping give None, which HandleEvent drops.
KeyCode MapKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_LEFT:
            return KeyCode::Left;
        case SDLK_RIGHT:
            return KeyCode::Right;
        case SDLK_UP:
            return KeyCode::Up;
        case SDLK_DOWN:
            return KeyCode::Down;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        default:
            return KeyCode::None;
    }
}

// True when the renderer is OpenGL over one of Mesa's software rasterisers.
bool RasterisesOnTheProcessor(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    // The prefix test also matches SDL's "opengles" and "opengles2" renderers. Other backends have
    // no GL to ask and count as not software.
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name ||
        std::string_view(info.name).rfind("opengl", 0) != 0)
        return false;
    using GetString = const unsigned char* (*)(unsigned int);
    // Looked up at run time through SDL, so the program needs no link to a GL library. glGetString
    // answers only for a current context, so this belongs right after the renderer has been
    // created.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int GlRenderer = 0x1F01;
    const unsigned char* name = getString ? getString(GlRenderer) : nullptr;
    if (!name) return false;
    std::string_view gl(reinterpret_cast<const char*>(name));
    // A substring search, because the driver may put more details around its name.
    return gl.find("llvmpipe") != gl.npos || gl.find("softpipe") != gl.npos || gl.find("swrast") != gl.npos;
}

}  // namespace

// _renderer was built on _native, so it goes first, while the SDL renderer is still alive; the
// window outlives both. Video is shut down only if a window exists, because Open undoes its own
// start when the window can't be created.
WindowApp::~WindowApp() {
    _renderer.reset();
    if (_native) SDL_DestroyRenderer(_native);
    if (_window) SDL_DestroyWindow(_window);
    if (_window) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool WindowApp::Open(const Options& options, std::shared_ptr<TextRenderer> text) {
    _options = options;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Logger::Error(std::string("no display for a window: ") + SDL_GetError());
        return false;
    }
    // The phone's proportion, as large as fits the desktop (with room for the window frame).
    int w = options.referenceWidth, h = options.referenceHeight;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        // The factor never enlarges: 1.0 caps it at the reference size. With 1920x1040 usable and
        // a 1080x1920 reference, height gives 0.9 * 1040 / 1920 = 0.4875 and width 1.6, so the
        // window opens at about 526x936.
        float k = std::min({1.0f, 0.9f * static_cast<float>(usable.h) / static_cast<float>(h),
                            0.9f * static_cast<float>(usable.w) / static_cast<float>(w)});
        w = std::max(90, static_cast<int>(static_cast<float>(w) * k));
        h = std::max(160, static_cast<int>(static_cast<float>(h) * k));
    }
    _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE);
    if (!_window) {
        Logger::Error(std::string("cannot open the window: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    // Run paces the frames by sleeping, so waiting for the display as well would delay them twice.
    // SDL reads this hint when a renderer is created, so it must come before SDL_CreateRenderer.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    // The off-screen video driver has no display and so no graphics card to draw with: GL there would
    // only load a software rasteriser.
    const char* video = SDL_GetCurrentVideoDriver();
    if (!video || std::string_view(video) != "offscreen")
        _native = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED);
    if (_native && RasterisesOnTheProcessor(_native)) {
        // A GL that draws on the processor (no graphics card, or no driver for it) is slower than SDL's own
        // software renderer for these frames and holds far more memory; the window takes SDL's instead.
        Logger::Info("the graphics driver draws in software; using SDL's software renderer");
        SDL_DestroyRenderer(_native);
        _native = nullptr;
    }
    if (!_native) {
        // The software renderer shows its frames through the driver's own framebuffer, not through a GL
        // texture (which would load the GL it avoids).
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        _native = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    }
    // _window stays set on this path, and the destructor then destroys it and shuts video down.
    if (!_native) {
        Logger::Error(std::string("cannot make a renderer for the window: ") + SDL_GetError());
        return false;
    }
    _renderer = std::make_unique<Renderer>(_native, std::move(text));
    // SDL can start with text input switched on; from here UpdateTextInput turns it on only while
    // a field has focus.
    SDL_StopTextInput();
    FitViewport();
    return true;
}

// Fits the largest rectangle of the reference proportion into the output and centres it. For a
// 1920x1080 output and a 1080x1920 reference, the output is wider than 0.5625, so the height stays
// 1080, the width becomes 608 and _viewX is 656. The max(1, ...) keeps the computed side from
// reaching zero in a very thin window. Needs _renderer, so Open calls it last.
void WindowApp::FitViewport() {
    int ow = 1, oh = 1;
    SDL_GetRendererOutputSize(_native, &ow, &oh);
    float ref = static_cast<float>(_options.referenceWidth) / static_cast<float>(_options.referenceHeight);
    if (static_cast<float>(ow) / static_cast<float>(oh) > ref) {
        _viewH = oh;
        _viewW = std::max(1, static_cast<int>(static_cast<float>(oh) * ref + 0.5f));
    } else {
        _viewW = ow;
        _viewH = std::max(1, static_cast<int>(static_cast<float>(ow) / ref + 0.5f));
    }
    _viewX = (ow - _viewW) / 2;
    _viewY = (oh - _viewH) / 2;
    _renderer->SetViewport(_viewX, _viewY, _viewW, _viewH);
    _renderer->Invalidate();
    Screen::SetSize(_viewW, _viewH);
}

void WindowApp::HandleEvent(const SDL_Event& e) {
    World& world = World::Current();
    // Window points to screen pixels (origin bottom-left) inside the viewport.
    auto toScreen = [&](int x, int y) {
        int ww = 1, wh = 1, ow = 1, oh = 1;
        SDL_GetWindowSize(_window, &ww, &wh);
        SDL_GetRendererOutputSize(_native, &ow, &oh);
        // Mouse events come in window points, which may differ from output pixels: in a window 540
        // points wide with a 1080 pixel output, x = 100 becomes 200.
        float px = static_cast<float>(x) * static_cast<float>(ow) / static_cast<float>(ww);
        float py = static_cast<float>(y) * static_cast<float>(oh) / static_cast<float>(wh);
        // Flips y: with _viewY = 240 and _viewH = 1920, an output row of 240 gives 1920 (top) and
        // 2160 gives 0 (bottom). Points on the bars fall outside 0.._viewW or 0.._viewH and are
        // passed on unclamped.
        return Vector2{px - static_cast<float>(_viewX),
                       static_cast<float>(_viewH) - (py - static_cast<float>(_viewY))};
    };
    switch (e.type) {
        case SDL_QUIT:
            world.RequestQuit();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    world.RequestQuit();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    world.NotifyFocus(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    world.NotifyFocus(false);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    // _minimised guards the callbacks, so pause and resume reach the world in
                    // pairs even if SDL repeats an event.
                    if (!_minimised) world.NotifyPause(true);
                    _minimised = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN:
                    // SHOWN can also arrive for a window that was never minimised; without the
                    // check the world would get a resume with no pause before it.
                    if (_minimised) world.NotifyPause(false);
                    _minimised = false;
                    FitViewport();
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    FitViewport();
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    // The system may have lost what the window showed, and an unchanged screen
                    // would otherwise not be redrawn.
                    _renderer->Invalidate();
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT) break;
            // Stored before feeding, so later motion events carry the same button state and a drag
            // reads as a held pointer.
            _pointerHeld = e.type == SDL_MOUSEBUTTONDOWN;
            Input::FeedPointer(toScreen(e.button.x, e.button.y), _pointerHeld);
            break;
        case SDL_MOUSEMOTION:
            Input::FeedPointer(toScreen(e.motion.x, e.motion.y), _pointerHeld);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat is dropped so that a held key is fed as one press and one release.
            // Repeated characters in a text field still come through SDL_TEXTINPUT.
            if (e.key.repeat) break;
            if (KeyCode k = MapKey(e.key.keysym.sym); k != KeyCode::None)
                Input::FeedKey(k, e.type == SDL_KEYDOWN);
            break;
        case SDL_TEXTINPUT:
            Input::FeedText(e.text.text);
            break;
        default:
            break;
    }
}

// Called after the world's frame, so a focus change made in that frame takes effect at once. A
// missing EventSystem, selection or InputField counts as no focus, and SDL is called only when the
// state has to change.
void WindowApp::UpdateTextInput() {
    Object* es = World::Current().FindByName("EventSystem");
    auto* system = es ? es->GetComponent<EventSystem>() : nullptr;
    Object* selected = system ? system->CurrentSelected() : nullptr;
    auto* field = selected ? selected->GetComponent<InputField>() : nullptr;
    bool want = field && field->IsFocused();
    if (want && !SDL_IsTextInputActive()) SDL_StartTextInput();
    if (!want && SDL_IsTextInputActive()) SDL_StopTextInput();
}

std::int64_t WindowApp::Run(std::int64_t maxFrames, const std::function<void(std::int64_t)>& afterFrame) {
    using clock = std::chrono::steady_clock;
    const auto frame =
        std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / FramesPerSecond));
    World& world = World::Current();
    auto last = clock::now();
    auto next = last;
    std::int64_t count = 0;
    while (!world.QuitRequested() && (maxFrames < 0 || count < maxFrames)) {
        SDL_Event e;
        // HandleEvent clears _minimised or requests quit, and either one ends this wait. Resetting
        // both times keeps the pause out of the next frame's elapsed time and out of the schedule.
        // These passes don't count towards maxFrames.
        if (_minimised) {
            // Paused: nothing runs until the window comes back.
            if (SDL_WaitEventTimeout(&e, 100)) HandleEvent(e);
            last = next = clock::now();
            continue;
        }
        while (SDL_PollEvent(&e)) HandleEvent(e);
        auto now = clock::now();
        world.RunFrame(std::chrono::duration<double>(now - last).count());
        last = now;
        UpdateTextInput();
        // A still screen keeps the frame it shows; input, routines and the clock have run all the same.
        if (_renderer->DrawFrameIfChanged(world)) _renderer->Present();
        // Counts frames run, including those that left the picture as it was.
        ++count;
        if (afterFrame) afterFrame(count);
        // Deadlines are added up rather than measured from now, so a sleep that ends 1 ms late
        // shortens the next one instead of slowing the rate. After a frame that overran, say 40
        // ms, the deadline is already past and moves to now, so the loop doesn't rush through
        // frames to catch up.
        next += frame;
        now = clock::now();
        if (next > now)
            std::this_thread::sleep_until(next);
        else
            next = now;
    }
    return count;
}

}  // namespace engine::sdl
