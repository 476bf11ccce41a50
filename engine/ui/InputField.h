// engine/ui/InputField.h: an editable one-line or multi-line text. A click focuses it; typed text goes into
// it; Return (one-line) or a press elsewhere ends the edit.
#pragma once
#include <string>

#include "engine/input/EventHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Signal.h"
#include "engine/ui/Text.h"

namespace engine {

class InputField : public Selectable, public PointerClickHandler {
public:
    Signal<const std::string&> onValueChanged;
    Signal<const std::string&> onEndEdit;

    const std::string& GetText() const { return _text; }
    // Sets the text (cut to the character limit) and calls onValueChanged when it changed.
    void SetText(std::string text);
    // Code points; 0 means no limit.
    int CharacterLimit() const { return _characterLimit; }
    void SetCharacterLimit(int limit);
    bool MultiLine() const { return _multiLine; }
    void SetMultiLine(bool on) { _multiLine = on; }
    Text* TextComponent() const { return _textComponent.Get(); }
    void SetTextComponent(Text* t);
    // Shown while the text is empty.
    Graphic* Placeholder() const { return _placeholder.Get(); }
    void SetPlaceholder(Graphic* g);

    bool IsFocused() const { return _focused; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& e) override;
    void Inspect(nlohmann::json& out) const override;

protected:
    void Update() override;

private:
    void Refresh();
    std::string _text;
    int _characterLimit = 0;
    bool _multiLine = false;
    bool _focused = false;
    Handle<Text> _textComponent;
    Handle<Graphic> _placeholder;
};

}  // namespace engine
