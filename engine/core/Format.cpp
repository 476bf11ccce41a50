/*
 * Turns values into text with .NET-style format strings. FormatComposite walks the template and
 * hands each placeholder's spec to FormatArg::ToString, which picks the conversion by the type
 * held. Numbers with a spec go on to FormatNumber, which handles the one-letter formats itself and
 * leaves other patterns to Custom. Rounding to a number of decimals happens in Fixed; Split and
 * Grouped then work on its text, so the sign stays away from grouping and zero padding. Bad
 * templates and specs are reported by throwing FormatError.
 */
#include "engine/core/Format.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace engine {

namespace {

// Takes bare digits without a sign, which is why callers run Split first. A comma follows a digit
// when a multiple of three remain: "1234567" has 6 left after the 1 and 3 left after the 4, giving
// "1,234,567".
std::string Grouped(const std::string& digits) {
    std::string out;
    int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        out += digits[i];
        int left = n - i - 1;
        if (left > 0 && left % 3 == 0) out += ',';
    }
    return out;
}

std::string Fixed(double v, int decimals) {
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    std::string s = buf;
    if (s == "-0" || s.rfind("-0.", 0) == 0) {
        // Only a rounded zero loses its minus: -0.001 with two decimals prints as "-0.00" and
        // becomes "0.00", while "-0.50" contains a 5 and keeps its sign.
        bool allZero = s.find_first_not_of("-0.") == std::string::npos;
        if (allZero) s.erase(0, 1);
    }
    return s;
}

// Splits "-1234.50" into sign, integer digits and fraction.
void Split(const std::string& s, bool& neg, std::string& intPart, std::string& frac) {
    neg = !s.empty() && s[0] == '-';
    std::string body = neg ? s.substr(1) : s;
    auto dot = body.find('.');
    // Without a dot, substr takes the whole body and the fraction stays empty.
    intPart = body.substr(0, dot);
    frac = dot == std::string::npos ? "" : body.substr(dot + 1);
}

// Gives the fewest digits that read back as the same value. single marks a value that began as a
// float: 0.1f widened to double would print as 0.10000000149011612, but narrowed again it prints
// as "0.1". NaN and infinities are handled first to get these spellings, and the exponent mark
// becomes a capital E.
std::string Shortest(double v, bool single) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    auto res = single ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(v))
                      : std::to_chars(buf, buf + sizeof buf, v);
    std::string s(buf, res.ptr);
    for (auto& c : s)
        if (c == 'e') c = 'E';
    return s;
}

// Reads the pattern for digit counts, then trims or pads the fixed text to match. 1234.5 with
// "#,##0.00" has grouping, one integer digit at least and two decimals, so "1234.50" becomes
// "1,234.50".
std::string Custom(double v, std::string_view pattern) {
    // Only the section for all values; ';' sections are not used by the game.
    auto dot = pattern.find('.');
    std::string_view ip = pattern.substr(0, dot);
    std::string_view fp = dot == std::string_view::npos ? std::string_view{} : pattern.substr(dot + 1);
    bool grouping = ip.find(',') != std::string_view::npos;
    int minInt = 0, maxFrac = 0, minFrac = 0;
    for (char c : ip)
        if (c == '0') ++minInt;
    for (char c : fp) {
        if (c == '0') {
            ++maxFrac;
            // A '0' also makes the places before it required, so "#0" after the dot means two
            // decimals at least.
            minFrac = maxFrac;
        } else if (c == '#')
            ++maxFrac;
    }
    bool percent = pattern.find('%') != std::string_view::npos;
    // Scaled before rounding, so the decimals apply to the percentage: 0.256 with "0%" becomes
    // 25.6 and prints "26%".
    if (percent) v *= 100;
    bool neg;
    std::string intPart, frac;
    Split(Fixed(v, maxFrac), neg, intPart, frac);
    while (static_cast<int>(frac.size()) > minFrac && !frac.empty() && frac.back() == '0') frac.pop_back();
    // With no '0' before the dot, a zero integer part is left out: 0.5 with "#.##" gives ".5".
    if (intPart == "0" && minInt == 0) intPart.clear();
    while (static_cast<int>(intPart.size()) < minInt) intPart.insert(0, "0");
    if (grouping) intPart = Grouped(intPart);
    std::string out = neg ? "-" : "";
    out += intPart;
    if (!frac.empty()) out += "." + frac;
    if (percent) out += "%";
    // Literal text around the digits (e.g. "0'x'"): keep the characters that are not digit placeholders.
    std::string prefix, suffix;
    // Literals are taken only from before the first and after the last placeholder: 3 with "0'x'"
    // gives "3x". Quotes are dropped, and so is '%', which has already been added after the
    // digits.
    std::size_t first = pattern.find_first_of("0#.,");
    std::size_t last = pattern.find_last_of("0#.,");
    if (first != std::string_view::npos) {
        for (char c : pattern.substr(0, first))
            if (c != '\'' && c != '%') prefix += c;
        for (char c : pattern.substr(last + 1))
            if (c != '\'' && c != '%') suffix += c;
    }
    return prefix + out + suffix;
}

}  // namespace

std::string FormatNumber(double value, bool integral, std::string_view spec) {
    if (spec.empty())
        return integral ? std::to_string(static_cast<long long>(value)) : Shortest(value, false);
    char kind = spec[0];
    // A standard format is one letter with at most two digits, such as "N0" or "D10". Anything
    // else goes to Custom, and the length limit keeps the precision at 99 or less.
    bool standard = std::isalpha(static_cast<unsigned char>(kind)) &&
                    spec.substr(1).find_first_not_of("0123456789") == std::string_view::npos &&
                    spec.size() <= 3;
    if (!standard) return Custom(value, spec);
    // -1 means that no precision was given, so each format can choose its own default.
    int precision = spec.size() > 1 ? std::stoi(std::string(spec.substr(1))) : -1;
    switch (kind) {
        case 'D':
        case 'd': {
            if (!integral) throw FormatError("format 'D' needs an integer");
            long long v = static_cast<long long>(value);
            // Zeros are added to the digits before the sign goes on, so -7 with "D3" gives "-007".
            std::string digits = std::to_string(v < 0 ? -v : v);
            while (static_cast<int>(digits.size()) < precision) digits.insert(0, "0");
            return (v < 0 ? "-" : "") + digits;
        }
        case 'F':
        case 'f':
            return Fixed(value, precision < 0 ? 2 : precision);
        case 'N':
        case 'n': {
            bool neg;
            std::string ip, fr;
            // Grouping gets the integer digits alone: -1234567.891 with "N1" becomes
            // "-1,234,567.9".
            Split(Fixed(value, precision < 0 ? 2 : precision), neg, ip, fr);
            return (neg ? "-" : "") + Grouped(ip) + (fr.empty() ? "" : "." + fr);
        }
        case 'P':
        case 'p':
            return Fixed(value * 100, precision < 0 ? 2 : precision) + " %";
        case 'X':
        case 'x': {
            if (!integral) throw FormatError("format 'X' needs an integer");
            char buf[32];
            // Negative numbers print as 64-bit two's complement, so -1 gives sixteen F digits. The
            // precision is a minimum width: 255 with "X4" gives "00FF".
            std::snprintf(buf, sizeof buf, kind == 'X' ? "%0*llX" : "%0*llx", precision < 0 ? 1 : precision,
                          static_cast<unsigned long long>(static_cast<long long>(value)));
            return buf;
        }
        case 'G':
        case 'g':
        case 'R':
        case 'r':
            return integral ? std::to_string(static_cast<long long>(value)) : Shortest(value, false);
        default:
            throw FormatError("unknown number format '" + std::string(spec) + "'");
    }
}

std::string FormatArg::ToString(std::string_view spec) const {
    // if constexpr compiles just the branch that fits each type, so a further type in the variant
    // needs either its own branch or a ToString(spec). Empty values, strings and booleans ignore
    // the spec, and an integer without one is printed directly, without passing through double.
    return std::visit(
        [&](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return "";
            else if constexpr (std::is_same_v<T, std::string>)
                return v;
            else if constexpr (std::is_same_v<T, bool>)
                return v ? "True" : "False";
            else if constexpr (std::is_same_v<T, std::int64_t>)
                return spec.empty() ? std::to_string(v) : FormatNumber(static_cast<double>(v), true, spec);
            else if constexpr (std::is_same_v<T, double>)
                return spec.empty() ? Shortest(v, _single) : FormatNumber(v, false, spec);
            else
                return v.ToString(spec);
        },
        _v);
}

// A placeholder is {index,alignment:spec}, with the last two parts optional, and doubled braces
// stand for one literal brace. "{0,5:F1}" with 2.5 gives "2.5" and pads it on the left to five
// characters. An argument may be used several times or not at all.
std::string FormatComposite(std::string_view f, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(f.size() + 16);
    std::size_t i = 0;
    while (i < f.size()) {
        char c = f[i];
        // A closing brace that ends a placeholder is consumed further down, so one met here must
        // be half of "}}" or an error.
        if (c == '}') {
            if (i + 1 < f.size() && f[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            throw FormatError("input string was not in a correct format: unexpected '}'");
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < f.size() && f[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        ++i;
        std::size_t start = i;
        while (i < f.size() && std::isdigit(static_cast<unsigned char>(f[i]))) ++i;
        if (i == start)
            throw FormatError("input string was not in a correct format: '{' opens no placeholder");
        std::size_t index = std::stoul(std::string(f.substr(start, i - start)));
        while (i < f.size() && f[i] == ' ') ++i;
        int align = 0;
        if (i < f.size() && f[i] == ',') {
            ++i;
            while (i < f.size() && f[i] == ' ') ++i;
            bool neg = i < f.size() && f[i] == '-';
            if (neg) ++i;
            std::size_t as = i;
            while (i < f.size() && std::isdigit(static_cast<unsigned char>(f[i]))) ++i;
            if (as == i) throw FormatError("input string was not in a correct format: bad alignment");
            align = std::stoi(std::string(f.substr(as, i - as)));
            // The sign picks the side: a positive width puts the spaces before the text, a
            // negative one after it.
            if (neg) align = -align;
            while (i < f.size() && f[i] == ' ') ++i;
        }
        std::string spec;
        if (i < f.size() && f[i] == ':') {
            ++i;
            // The spec runs to the first '}', so it can't contain braces of its own.
            while (i < f.size() && f[i] != '}') {
                if (f[i] == '{')
                    throw FormatError("input string was not in a correct format: '{' in a format");
                spec += f[i++];
            }
        }
        if (i >= f.size() || f[i] != '}')
            throw FormatError("input string was not in a correct format: '{' not closed");
        ++i;
        if (index >= args.size())
            throw FormatError("index (zero based) must be less than the size of the argument list");
        std::string text = args[index].ToString(spec);
        // Text longer than the width makes pad negative and is written whole, never cut.
        int pad = std::abs(align) - static_cast<int>(text.size());
        if (pad > 0 && align > 0) out.append(pad, ' ');
        out += text;
        if (pad > 0 && align < 0) out.append(pad, ' ');
    }
    return out;
}

}  // namespace engine
