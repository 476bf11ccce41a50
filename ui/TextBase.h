// ui/TextBase.h: the text element of every screen: a text with a colour type from the game's palette and a
// font weight.
#pragma once
#include <cstdint>

#include "engine/ui/Text.h"

class TextBase : public engine::Text {
public:
    enum class TextColor : std::int32_t {
        MainBlack = 0,
        ViceBlack = 1,
        White = 2,
        Yellow = 3,
        Red = 4,
        Other = 5
    };
    enum class TextFont : std::int32_t { Medium = 0, Bold = 1, Regular = 2, Other = 3 };

    TextColor ColorType() const { return _colorType; }
    // Stores the type and applies its colour; `Other` leaves the colour as it is.
    void SetColorType(TextColor colorType);
    TextFont FontType() const { return _fontType; }
    // Stores the weight and re-applies the colour; the font itself stays.
    void SetFontType(TextFont fontType);

    // The opaque RGB hex text of a colour type; empty for `Other`.
    static const char* HexOf(TextColor colorType);
    // Lets templates name the component ("colorType", "fontType" besides the text's own properties).
    static void RegisterTemplateComponents();

private:
    void ApplyColor();

    TextColor _colorType = TextColor::MainBlack;
    TextFont _fontType = TextFont::Medium;
};
