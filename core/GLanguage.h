// core/GLanguage.h: the 25 languages of the texts; the numbers are stored and may not change.
#pragma once
#include <cstdint>

enum class GLanguage : std::int32_t {
    English = 0,
    Chinese = 1,
    ChineseTraditional = 2,
    Japanese = 3,
    Korean = 4,
    Indonesian = 5,
    Malay = 6,
    Thai = 7,
    Turkish = 8,
    Vietnamese = 9,
    Hindi = 10,
    French = 11,
    German = 12,
    Romansh = 13,
    Russian = 14,
    Polish = 15,
    Italian = 16,
    Swedish = 17,
    Dutch = 18,
    Finnish = 19,
    Danish = 20,
    Greek = 21,
    Norwegian = 22,
    Portuguese = 23,
    Spanish = 24,
};
