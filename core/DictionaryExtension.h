// core/DictionaryExtension.h: searches over dictionaries keyed by integers, in their enumeration order.
#pragma once
#include <vector>

class DictionaryExtension {
public:
    // The first value for which `predicate` holds, else the value type's empty value.
    template <class Map, class Pred>
    static typename Map::value_type::second_type Find(const Map& dictionary, Pred predicate) {
        for (const auto& [key, value] : dictionary)
            if (predicate(value)) return value;
        return {};
    }
    template <class Map, class Pred>
    static std::vector<typename Map::value_type::second_type> FindAll(const Map& dictionary, Pred predicate) {
        std::vector<typename Map::value_type::second_type> found;
        for (const auto& [key, value] : dictionary)
            if (predicate(value)) found.push_back(value);
        return found;
    }

    DictionaryExtension() = delete;
};
