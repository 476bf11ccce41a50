// engine/core/Format.h: composite formatting in the invariant culture: "{0}", "{1,-5}", "{0:F2}", "{{" and
// "}}".
#pragma once
#include <cstdint>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/DateTime.h"

namespace engine {

// A malformed format: a placeholder without an argument, a brace that opens or closes nothing.
struct FormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class FormatArg {
public:
    FormatArg() = default;  // null: formats as ""
    FormatArg(std::nullptr_t) {}
    FormatArg(const char* s) : _v(s ? std::string(s) : std::string()) {
        if (!s) _v = std::monostate{};
    }
    FormatArg(std::string s) : _v(std::move(s)) {}
    FormatArg(std::string_view s) : _v(std::string(s)) {}
    FormatArg(bool b) : _v(b) {}
    FormatArg(char c) : _v(std::string(1, c)) {}
    template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>) FormatArg(T v)
        : _v(static_cast<std::int64_t>(v)) {}
    template <class T>
    requires std::is_enum_v<T> FormatArg(T v) : _v(static_cast<std::int64_t>(v)) {}
    FormatArg(float v) : _v(static_cast<double>(v)), _single(true) {}
    FormatArg(double v) : _v(v) {}
    FormatArg(const DateTime& d) : _v(d) {}

    bool IsNull() const { return std::holds_alternative<std::monostate>(_v); }
    // The text as the argument alone shows it ("True", "0.5", "null" is "" here).
    std::string ToString() const { return ToString({}); }
    std::string ToString(std::string_view spec) const;

private:
    std::variant<std::monostate, std::string, bool, std::int64_t, double, DateTime> _v;
    bool _single = false;
};

std::string FormatComposite(std::string_view format, std::span<const FormatArg> args);

template <class... A>
std::string Format(std::string_view format, A&&... args) {
    const FormatArg list[] = {FormatArg(std::forward<A>(args))..., FormatArg()};
    return FormatComposite(format, std::span<const FormatArg>(list, sizeof...(A)));
}

// Number formats: "D", "D3", "F2", "N0", "X", "P", and custom patterns such as "0.00" or "#,##0".
std::string FormatNumber(double value, bool integral, std::string_view spec);

}  // namespace engine
