// online/NetPuzzleData.h: one level of a backend puzzle list.
#pragma once
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

struct NetPuzzleData {
    struct Data {
        std::string resource;  // picture address
        std::int32_t formType = -1;
        std::int32_t levelType = 0;
        std::string md5;  // Base64 MD5 of the picture file
        std::int32_t size = 0;
    };

    std::int32_t id = 0;
    std::map<std::string, std::string> name;
    Data data;
    std::map<std::string, std::string> attr;
    // False for a record of the list that could not be read: it keeps its place in the page and is left out
    // of the merge.
    bool Valid = true;

    // Throws when the text does not fit the record, or a number its field's range or enumeration.
    static NetPuzzleData FromJson(const nlohmann::json& json);
};
