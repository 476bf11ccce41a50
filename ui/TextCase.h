// ui/TextCase.h: titles in upper case, for the texts of every language the game ships: ASCII, Latin-1,
// Greek and Cyrillic letters change; every other character (CJK, Arabic, Thai ...) stays as it is.
#pragma once
#include <string>
#include <string_view>

namespace TextCase {
std::string Upper(std::string_view utf8);
}
