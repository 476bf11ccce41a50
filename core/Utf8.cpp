/*
 * Capitalises UTF-8 text by decoding one character at a time, mapping it through a fixed set of
 * ranges and encoding the result again. Bytes that do not form a sequence are passed through, so
 * bad input never stops the conversion.
 */
#include "core/Utf8.h"

namespace {
char32_t Upper(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 32;
    // 0xF7 is the division sign inside the range of small letters; subtracting 32 would turn it
    // into the multiplication sign.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 32;
    if (c == 0xFF) return 0x178;
    // Must precede the Latin Extended-A rule, which would map the odd 0x131 to 0x130, the dotted
    // capital.
    if (c == 0x131) return U'I';
    // Latin Extended-A pairs capital/small at even/odd points, except 0x139..0x148 and 0x179..0x17E, which
    // pair odd/even.
    if ((c >= 0x100 && c <= 0x137 && (c & 1)) || (c >= 0x14A && c <= 0x177 && (c & 1))) return c - 1;
    if (((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) && !(c & 1)) return c - 1;
    if (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2) return c - 32;
    // Final sigma shares the capital of the ordinary one; 0x3C2 - 32 would be an unassigned code
    // point.
    if (c == 0x3C2) return 0x3A3;
    if (c == 0x3AC) return 0x386;
    if (c >= 0x3AD && c <= 0x3AF) return c - 37;
    if (c == 0x3CC) return 0x38C;
    if (c == 0x3CD || c == 0x3CE) return c - 63;
    if (c >= 0x430 && c <= 0x44F) return c - 32;
    if (c >= 0x450 && c <= 0x45F) return c - 80;
    // Vietnamese: the horned o and u, and the letters with marks, which pair even/odd.
    if (c == 0x1A1 || c == 0x1B0) return c - 1;
    if (c >= 0x1EA0 && c <= 0x1EF9 && (c & 1)) return c - 1;
    return c;
}

}  // namespace

std::string UpperText(std::string_view s) {
    std::string out;
    // Enough for the whole result: no mapping here needs more bytes than its small letter.
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        // The leading bits give the length; 0 marks a continuation byte or an invalid first byte.
        int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            // Not UTF-8 here: copied as it is.
            out += s[i++];
            continue;
        }
        // The mask keeps the payload of the first byte: for C3 A9 it leaves 3, the loop makes
        // 0xE9, and the capital 0xC9 is written as C3 89.
        char32_t c = len == 1 ? b : b & (0xFF >> (len + 1));
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            auto n = static_cast<unsigned char>(s[i + k]);
            if ((n >> 6) != 2) ok = false;
            c = (c << 6) | (n & 0x3F);
        }
        if (!ok) {
            // Just one byte is skipped, so a valid character starting at the next byte is still
            // found.
            out += s[i++];
            continue;
        }
        AppendUtf8(out, Upper(c));
        i += static_cast<std::size_t>(len);
    }
    return out;
}

// Chooses the shortest form by value, six bits to a continuation byte: 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}
