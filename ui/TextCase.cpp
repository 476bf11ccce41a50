/*
 * Upper-cases Latin, Greek and Cyrillic letters in UTF-8 text by fixed code ranges, without a
 * locale. Upper decodes characters of one or two bytes, UpperOf maps them and Append encodes the
 * result.
 */
#include "ui/TextCase.h"

namespace TextCase {

namespace {

char32_t UpperOf(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 0x20;
    // 0xF7 is the division sign, which lies among the letters but has no upper case.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
    // 0x3C2 is the final sigma; subtracting 0x20 would give 0x3A2, which is not assigned.
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 0x20;
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;
    return c;
}

// Writes nothing from 0x800 up; two-byte input ends at 0x7FF, so Upper does not get there.
void Append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string Upper(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            Append(out, UpperOf(b));
            ++i;
        } else if ((b & 0xE0) == 0xC0 && i + 1 < utf8.size() &&
                   (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80) {
            // The bytes C3 A9 give 0xE9, which UpperOf turns into 0xC9, written back as C3 89.
            char32_t c =
                (static_cast<char32_t>(b & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F);
            Append(out, UpperOf(c));
            i += 2;
        } else {
            // Three- and four-byte characters, and broken bytes, pass through unchanged.
            out += utf8[i];
            ++i;
        }
    }
    return out;
}

}  // namespace TextCase
