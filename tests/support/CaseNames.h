// Name generators for parameterised suites: every case gets a readable name that stays the same from run
// to run, so that ctest -R, CI history and failure reports can name it.
#pragma once
#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

namespace testsupport {

// `text` as a test name: letters and digits stay, every run of anything else becomes one '_', a leading
// '-' before a digit becomes "minus".
inline std::string TestName(std::string_view text) {
    std::string out;
    bool gap = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char ch = static_cast<unsigned char>(text[i]);
        if (std::isalnum(ch)) {
            if (gap && !out.empty()) out += '_';
            gap = false;
            out += static_cast<char>(ch);
        } else if (ch == '-' && i + 1 < text.size() &&
                   std::isdigit(static_cast<unsigned char>(text[i + 1])) &&
                   (i == 0 || !std::isalnum(static_cast<unsigned char>(text[i - 1])))) {
            if (!out.empty()) out += '_';
            gap = false;
            out += "minus";
        } else {
            gap = true;
        }
    }
    return out.empty() ? "empty" : out;
}

// A number as short text for a case name (0.5 -> "0.5", 1250 -> "1250").
template <class T>
std::string Num(T value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// For case tables whose cases carry a `name`.
struct ByName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return TestName(info.param.name);
    }
};

// For case tables without one: `describe(case)` says what the case is.
template <class Describe>
auto NamedBy(Describe describe) {
    return [describe = std::move(describe)](const auto& info) { return TestName(describe(info.param)); };
}

}  // namespace testsupport
