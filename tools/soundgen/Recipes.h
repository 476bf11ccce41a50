// tools/soundgen/Recipes.h: how each of the game's sound effects is made.
#pragma once
#include <string_view>
#include <vector>

namespace soundgen {

struct Recipe {
    std::string_view name;  // the name the game plays it by, also the file's stem
    std::vector<float> (*make)();
};

const std::vector<Recipe>& Recipes();

}  // namespace soundgen
