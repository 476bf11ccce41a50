/*
 * Keeps an editable UTF-8 string and mirrors it into a text component and a placeholder. While
 * focused, Update adds the frame's typed characters and keys to a copy of the text and hands it to
 * SetText, which applies the limit, refreshes the display and signals a change. Focus follows the
 * EventSystem's selection: activating selects this object, and an Update that finds another
 * selection ends the edit.
 */
#include "engine/ui/InputField.h"

#include <nlohmann/json.hpp>

#include "engine/input/EventSystem.h"

namespace engine {

namespace {
// UTF-8 continuation bytes (10xxxxxx) are skipped, so a two-byte "é" counts once.
std::size_t CodePoints(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char ch : s)
        if ((ch & 0xC0) != 0x80) ++n;
    return n;
}
// Byte length of the first `count` code points.
std::size_t PrefixBytes(const std::string& s, std::size_t count) {
    // Stops at the lead byte after the wanted ones: "aéb" with count 2 gives 3, never the middle
    // of a character.
    std::size_t seen = 0;
    for (std::size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && seen++ == count) return i;
    return s.size();
}
void PopCodePoint(std::string& s) {
    while (!s.empty()) {
        bool lead = (static_cast<unsigned char>(s.back()) & 0xC0) != 0x80;
        s.pop_back();
        if (lead) break;
    }
}
}  // namespace

void InputField::SetText(std::string text) {
    if (_characterLimit > 0 && CodePoints(text) > static_cast<std::size_t>(_characterLimit))
        text.resize(PrefixBytes(text, static_cast<std::size_t>(_characterLimit)));
    // Update calls this every focused frame, so unchanged text must return before the signal.
    if (text == _text) return;
    _text = std::move(text);
    Refresh();
    onValueChanged.Invoke(_text);
}

void InputField::SetCharacterLimit(int limit) {
    _characterLimit = limit < 0 ? 0 : limit;
    // Passing the current text through again cuts it to a lowered limit.
    SetText(_text);
}

void InputField::SetTextComponent(Text* t) {
    _textComponent.Reset(t);
    Refresh();
}

void InputField::SetPlaceholder(Graphic* g) {
    _placeholder.Reset(g);
    Refresh();
}

void InputField::Refresh() {
    if (auto* t = _textComponent.Get()) t->SetText(_text);
    if (auto* p = _placeholder.Get()) p->SetEnabled(_text.empty());
}

void InputField::ActivateInputField() {
    if (_focused || !IsInteractableInHierarchy()) return;
    _focused = true;
    EventSystem::Current()->SetSelected(GetObject());
}

void InputField::DeactivateInputField() {
    if (!_focused) return;
    // Cleared before any outside call, so a nested deactivation returns at once and onEndEdit
    // fires once.
    _focused = false;
    auto* es = EventSystem::Current();
    if (es->CurrentSelected() == GetObject()) es->SetSelected(nullptr);
    onEndEdit.Invoke(_text);
}

void InputField::OnPointerClick(PointerEventData&) {
    ActivateInputField();
}

void InputField::Update() {
    if (!_focused) return;
    auto* es = EventSystem::Current();
    if (es->CurrentSelected() != GetObject() || !IsInteractableInHierarchy()) {
        DeactivateInputField();
        return;
    }
    std::string text = _text;
    for (char ch : es->TypedText()) {
        // Control characters come as keys, not as text.
        if (static_cast<unsigned char>(ch) < 0x20) continue;
        text += ch;
    }
    if (Input::GetKeyDown(KeyCode::Backspace)) PopCodePoint(text);
    bool end = Input::GetKeyDown(KeyCode::Escape);
    if (Input::GetKeyDown(KeyCode::Return)) {
        if (_multiLine)
            text += '\n';
        else
            end = true;
    }
    // Stored before the edit ends, so onEndEdit receives this frame's typing. Escape keeps the
    // text too.
    SetText(std::move(text));
    if (end) DeactivateInputField();
}

void InputField::Inspect(nlohmann::json& out) const {
    Selectable::Inspect(out);
    out["text"] = _text;
    out["focused"] = _focused;
}

}  // namespace engine
