/*
 * Collects key, text and pointer events in queues under a mutex, and turns them into per-frame
 * state in BeginFrame. The Feed functions may run on another thread. The getters read what the
 * last BeginFrame or Reset left and take no lock, so they belong on the thread that makes those
 * calls. What is fed shows in the getters only after the next BeginFrame.
 */
#include "engine/input/Input.h"

#include <array>
#include <cctype>
#include <mutex>

namespace engine {

namespace {

constexpr std::size_t KeyCount = static_cast<std::size_t>(KeyCode::Count);

struct State {
    std::mutex mutex;  // the backend may feed from its event thread
    std::vector<std::pair<KeyCode, bool>> keyEvents;
    std::vector<PointerSample> pointerEvents;
    std::string text;
    // held lasts across frames; down and up are true only for the frame of the change.
    std::array<bool, KeyCount> held{}, down{}, up{};
    PointerSample pointer;
    bool pointerDown = false, pointerUp = false;
};

State& S() {
    static State s;
    return s;
}

// Indexed by KeyCode, so the order must follow the enum; the assertion below checks the count, not
// the order.
const char* const KeyNames[] = {
    "None",   "Escape", "Return", "Backspace", "Delete", "Tab",    "Space",  "Left",   "Right",
    "Up",     "Down",   "Home",   "End",       "A",      "B",      "C",      "D",      "E",
    "F",      "G",      "H",      "I",         "J",      "K",      "L",      "M",      "N",
    "O",      "P",      "Q",      "R",         "S",      "T",      "U",      "V",      "W",
    "X",      "Y",      "Z",      "Alpha0",    "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5",
    "Alpha6", "Alpha7", "Alpha8", "Alpha9",    "F1",     "F2",     "F3",     "F4",     "F5",
    "F6",     "F7",     "F8",     "F9",        "F10",    "F11",    "F12"};
static_assert(std::size(KeyNames) == KeyCount);

std::size_t Index(KeyCode k) {
    return static_cast<std::size_t>(k);
}

}  // namespace

// Ignores case, so "escape" finds Escape. Unknown or empty names give None.
KeyCode KeyCodeFromName(std::string_view name) {
    for (std::size_t i = 1; i < KeyCount; ++i) {
        std::string_view n = KeyNames[i];
        if (n.size() != name.size()) continue;
        bool same = true;
        // tolower needs a value in unsigned char range, hence the casts.
        for (std::size_t j = 0; j < n.size() && same; ++j)
            same = std::tolower(static_cast<unsigned char>(n[j])) ==
                   std::tolower(static_cast<unsigned char>(name[j]));
        if (same) return static_cast<KeyCode>(i);
    }
    return KeyCode::None;
}

bool Input::GetKey(KeyCode key) {
    return key < KeyCode::Count && S().held[Index(key)];
}
bool Input::GetKeyDown(KeyCode key) {
    return key < KeyCode::Count && S().down[Index(key)];
}
bool Input::GetKeyUp(KeyCode key) {
    return key < KeyCode::Count && S().up[Index(key)];
}
Vector2 Input::PointerPosition() {
    return S().pointer.position;
}
bool Input::GetPointer() {
    return S().pointer.down;
}
bool Input::GetPointerDown() {
    return S().pointerDown;
}
bool Input::GetPointerUp() {
    return S().pointerUp;
}

void Input::FeedKey(KeyCode key, bool down) {
    // Keeps the slot of None false and the indexes in BeginFrame in range.
    if (key == KeyCode::None || key >= KeyCode::Count) return;
    std::lock_guard lock(S().mutex);
    S().keyEvents.emplace_back(key, down);
}

void Input::FeedText(std::string utf8) {
    std::lock_guard lock(S().mutex);
    S().text += utf8;
}

void Input::FeedPointer(Vector2 position, bool down) {
    std::lock_guard lock(S().mutex);
    S().pointerEvents.push_back({position, down});
}

// Call it once per frame: a second call clears the down and up flags set by the first.
std::vector<PointerSample> Input::BeginFrame(std::string& typed) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.down.fill(false);
    s.up.fill(false);
    // A press and release within one frame both count for the frame.
    for (auto [key, isDown] : s.keyEvents) {
        auto i = Index(key);
        // Repeated down events for a held key give no new press.
        if (isDown && !s.held[i]) s.down[i] = true;
        if (!isDown && s.held[i]) s.up[i] = true;
        s.held[i] = isDown;
    }
    s.keyEvents.clear();
    // Replaces the last frame's text, with an empty string when nothing was typed.
    typed = std::move(s.text);
    s.text.clear();
    s.pointerDown = s.pointerUp = false;
    std::vector<PointerSample> samples = std::move(s.pointerEvents);
    s.pointerEvents.clear();
    for (auto& p : samples) {
        if (p.down && !s.pointer.down) s.pointerDown = true;
        if (!p.down && s.pointer.down) s.pointerUp = true;
        s.pointer = p;
    }
    // Repeats the last state when nothing was fed, so the caller can still notice objects moving
    // under a resting pointer.
    if (samples.empty()) samples.push_back(s.pointer);
    return samples;
}

// A key held now is forgotten without GetKeyUp turning true, and its later release event sets no
// flag.
void Input::Reset() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.keyEvents.clear();
    s.pointerEvents.clear();
    s.text.clear();
    s.held.fill(false);
    s.down.fill(false);
    s.up.fill(false);
    s.pointer = {};
    s.pointerDown = s.pointerUp = false;
}

}  // namespace engine
