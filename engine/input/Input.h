// engine/input/Input.h: the raw state of keys, typed text and the one pointer, as of this frame.
// The backend (or a test) feeds events; each frame's input phase turns them into "this frame" flags.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Types.h"

namespace engine {

enum class KeyCode {
    None,
    Escape,
    Return,
    Backspace,
    Delete,
    Tab,
    Space,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

// "Escape", "Return", "A", "Alpha1", "F5"... (case-insensitive); KeyCode::None when unknown.
KeyCode KeyCodeFromName(std::string_view name);

struct PointerSample {
    Vector2 position;
    bool down = false;
};

class Input {
public:
    // Held now / went down this frame / went up this frame.
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static Vector2 PointerPosition();
    static bool GetPointer();
    static bool GetPointerDown();
    static bool GetPointerUp();

    // Feeding, from the backend or tests. Events queue until the next input phase.
    static void FeedKey(KeyCode key, bool down);
    static void FeedText(std::string utf8);
    static void FeedPointer(Vector2 position, bool down);

    // Run once per frame by the event system: applies the queued events and hands back the pointer
    // samples of this frame (at least one: the current state) and the text typed.
    static std::vector<PointerSample> BeginFrame(std::string& typed);
    static void Reset();
};

}  // namespace engine
