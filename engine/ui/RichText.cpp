/*
 * Turns marked-up text into runs of uniform style. Parse walks the markup once, collecting plain
 * characters and asking ParseTag about each '<'. An opening tag saves the current style on a stack
 * before changing it, and the matching closing tag brings it back. Strip uses the same walk and
 * keeps only the text, so both agree on what counts as a tag.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/core/Hex.h"

namespace engine {

namespace {

enum class TagKind { Bold, Italic, Color, Size };

struct Tag {
    TagKind kind;
    bool closing = false;
    Color color;
    int size = 0;
    std::size_t length = 0;  // characters of the tag, brackets included
};

std::string Lower(std::string_view s) {
    std::string out(s);
    for (auto& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return out;
}

// `at` must point at the '<'. For <size="20"> the name is "size", the value 20 once its quotes are
// off, and the length 11. On false the tag may be half filled and must not be used.
bool ParseTag(std::string_view text, std::size_t at, Tag& tag) {
    auto end = text.find('>', at);
    if (end == std::string_view::npos) return false;
    std::string_view body = text.substr(at + 1, end - at - 1);
    tag.length = end - at + 1;
    tag.closing = !body.empty() && body[0] == '/';
    if (tag.closing) body.remove_prefix(1);
    std::string name = Lower(body.substr(0, body.find('=')));
    std::string_view value =
        body.find('=') == std::string_view::npos ? std::string_view{} : body.substr(body.find('=') + 1);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (name == "b" || name == "i") {
        // The slash is already gone, so this turns away forms with a value, such as <b=1>.
        if (body.size() != 1) return false;
        tag.kind = name == "b" ? TagKind::Bold : TagKind::Italic;
        return true;
    }
    if (name == "color") {
        tag.kind = TagKind::Color;
        // The length check refuses "</color=>", whose value is empty too.
        if (tag.closing) return value.empty() && body.size() == 5;
        return RichText::ParseColor(value, tag.color);
    }
    if (name == "size") {
        tag.kind = TagKind::Size;
        if (tag.closing) return value.empty() && body.size() == 4;
        // from_chars does not skip spaces, so leading ones go first. The pointer check then
        // refuses trailing characters, as in "20px".
        auto first = value.find_first_not_of(' ');
        if (first == std::string_view::npos) return false;
        value.remove_prefix(first);
        auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), tag.size);
        return ec == std::errc() && ptr == value.data() + value.size() && tag.size > 0;
    }
    return false;
}

}  // namespace

// `out` is written only on success.
bool RichText::ParseColor(std::string_view text, Color& out) {
    if (!text.empty() && text[0] == '#') {
        std::string_view hex = text.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return false;
        // Alpha starts at 1, so six digits give an opaque colour: "#FF8000" becomes 1, 0.502, 0,
        // 1.
        float ch[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < hex.size(); i += 2) {
            int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
            if (hi < 0 || lo < 0) return false;
            ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        out = {ch[0], ch[1], ch[2], ch[3]};
        return true;
    }
    static const std::pair<const char*, Color> names[] = {
        {"white", {1, 1, 1, 1}},       {"black", {0, 0, 0, 1}},         {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}},    {"lime", {0, 1, 0, 1}},          {"blue", {0, 0, 1, 1}},
        {"yellow", {1, 1, 0, 1}},      {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
        {"orange", {1, 0.647f, 0, 1}}, {"cyan", {0, 1, 1, 1}},          {"magenta", {1, 0, 1, 1}},
        {"purple", {0.5f, 0, 0.5f, 1}}};
    std::string lower = Lower(text);
    for (auto& [name, color] : names)
        if (lower == name) {
            out = color;
            return true;
        }
    return false;
}

std::vector<TextRun> RichText::Parse(std::string_view markup, const TextStyle& base) {
    std::vector<TextRun> runs;
    // Holds the whole style from before the tag, so closing it restores nested settings exactly.
    struct Open {
        TagKind kind;
        TextStyle before;
    };
    std::vector<Open> open;
    TextStyle style = base;
    std::string current;
    // Joins neighbours of equal style: "<b>a</b><b>b</b>" yields one bold run "ab".
    auto flush = [&] {
        if (current.empty()) return;
        if (!runs.empty() && runs.back().style == style)
            runs.back().text += current;
        else
            runs.push_back({current, style});
        current.clear();
    };
    for (std::size_t i = 0; i < markup.size();) {
        Tag tag;
        if (markup[i] == '<' && ParseTag(markup, i, tag)) {
            if (!tag.closing) {
                flush();
                open.push_back({tag.kind, style});
                if (tag.kind == TagKind::Bold) style.bold = true;
                if (tag.kind == TagKind::Italic) style.italic = true;
                if (tag.kind == TagKind::Color) style.color = tag.color;
                if (tag.kind == TagKind::Size) style.size = tag.size;
                i += tag.length;
                continue;
            }
            // Only the innermost open tag can close. In "<b><i>x</b>" the "</b>" stays as text, in
            // bold italic.
            if (!open.empty() && open.back().kind == tag.kind) {
                flush();
                style = open.back().before;
                open.pop_back();
                i += tag.length;
                continue;
            }
        }
        // Takes one character even when a tag was refused, so in "<<b>x" the second '<' still
        // opens a tag.
        current += markup[i++];
    }
    // Tags left open need no closing; their style lasts to the end.
    flush();
    return runs;
}

std::string RichText::Strip(std::string_view markup) {
    std::string out;
    for (auto& run : Parse(markup, TextStyle{})) out += run.text;
    return out;
}

}  // namespace engine
