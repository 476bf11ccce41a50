/*
 * Gives a text its palette colour and font type, from code or from a template. The setters store a
 * type and go through ApplyColor, which gets the hex text from HexOf. RegisterTemplateComponents
 * adds a reader and a writer that first run those of the plain Text component and then handle the
 * two extra properties.
 */
#include "ui/TextBase.h"

#include <array>
#include <nlohmann/json.hpp>

#include "core/Util.h"
#include "engine/resources/ViewTemplate.h"

namespace {
// Indexed by enum value when reading and writing, so the order must match TextColor, and a new
// enumerator needs its name here.
constexpr std::array<const char*, 6> ColorNames = {"MainBlack", "ViceBlack", "White",
                                                   "Yellow",    "Red",       "Other"};
constexpr std::array<const char*, 4> FontNames = {"Medium", "Bold", "Regular", "Other"};

// Accepts a number or a name: 3 and "Yellow" both give TextColor::Yellow. For colours, -1, 6, an
// unknown name or another JSON type returns false and leaves `out` untouched.
template <class E, std::size_t N>
bool ReadEnum(const nlohmann::json& j, const std::array<const char*, N>& names, E& out) {
    if (j.is_number_integer()) {
        auto v = j.get<int>();
        if (v < 0 || v >= static_cast<int>(N)) return false;
        out = static_cast<E>(v);
        return true;
    }
    if (!j.is_string()) return false;
    for (std::size_t i = 0; i < N; ++i)
        if (j.get<std::string>() == names[i]) {
            out = static_cast<E>(i);
            return true;
        }
    return false;
}
}  // namespace

const char* TextBase::HexOf(TextColor colorType) {
    switch (colorType) {
        case TextColor::MainBlack:
            return "333333";
        case TextColor::ViceBlack:
            return "9f9fa5";
        case TextColor::White:
            return "FFFFFF";
        case TextColor::Yellow:
            return "F7B638";
        case TextColor::Red:
            return "DB1F0E";
        default:
            return "";
    }
}

void TextBase::SetColorType(TextColor colorType) {
    _colorType = colorType;
    ApplyColor();
}

void TextBase::SetFontType(TextFont fontType) {
    _fontType = fontType;
    ApplyColor();
}

void TextBase::ApplyColor() {
    const char* hex = HexOf(_colorType);
    if (*hex) SetColor(Util::ColorHtmlString(hex, 1));
}

void TextBase::RegisterTemplateComponents() {
    using engine::ComponentRegistry;
    if (ComponentRegistry::Find("TextBase")) return;
    // Text has to be registered before this runs, because its reader and writer are picked up
    // once, here. Without them only the two properties below are handled.
    const auto* text = ComponentRegistry::Find("Text");
    auto readText = text ? text->apply : nullptr;
    auto writeText = text ? text->write : nullptr;
    ComponentRegistry::Register<TextBase>(
        "TextBase",
        [readText](TextBase& t, const nlohmann::json& j, engine::ViewContext& ctx) {
            if (readText) readText(t, j, ctx);
            if (auto it = j.find("fontType"); it != j.end()) {
                TextFont f{};
                if (!ReadEnum(*it, FontNames, f)) return ctx.Fail("'fontType' must name a TextFont");
                // Set directly, because SetFontType would also apply the current colour type,
                // MainBlack by default, over a colour that readText has just set.
                t._fontType = f;
            }
            // Comes after readText, so a palette colour wins over the text's own, while `Other`
            // lets that one stand.
            if (auto it = j.find("colorType"); it != j.end()) {
                TextColor c{};
                if (!ReadEnum(*it, ColorNames, c)) return ctx.Fail("'colorType' must name a TextColor");
                t.SetColorType(c);
            }
        },
        [writeText](const TextBase& t, nlohmann::json& j, const engine::ViewContext& ctx) {
            if (writeText) writeText(t, j, ctx);
            // Names are written rather than numbers, and ReadEnum accepts them when the template
            // is read again.
            j["colorType"] = ColorNames[static_cast<std::size_t>(t._colorType)];
            j["fontType"] = FontNames[static_cast<std::size_t>(t._fontType)];
        });
}
