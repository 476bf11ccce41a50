// core/Utf8.h: small helpers over UTF-8 text: appending a code point, and a popup title in capitals for
// the scripts of our 25 languages that have them (Latin, Greek, Cyrillic; other characters stay as they are).
#pragma once
#include <string>
#include <string_view>

void AppendUtf8(std::string& out, char32_t cp);
std::string UpperText(std::string_view utf8);
