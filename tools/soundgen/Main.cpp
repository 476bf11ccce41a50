// tools/soundgen/Main.cpp: soundgen [output folder]; writes every sound effect as <name>.wav, by default
// into the repository's data/sounds.
#include <filesystem>
#include <iostream>
#include <string>

#include "Recipes.h"
#include "Synth.h"
#include "Wav.h"

int main(int argc, char** argv) {
    // Without an argument the sounds go under QUILBEX_SOURCE_DIR, a string the build must define.
    const std::filesystem::path outDir = argc > 1
                                             ? std::filesystem::path(argv[1])
                                             : std::filesystem::path(QUILBEX_SOURCE_DIR) / "data" / "sounds";
    std::error_code ec;
    // A folder that already exists is no error here, so repeated runs work. Taking ec makes a
    // failure arrive as a code instead of an exception.
    std::filesystem::create_directories(outDir, ec);
    if (ec) {
        std::cerr << "soundgen: cannot create " << outDir << ": " << ec.message() << "\n";
        return 1;
    }
    for (const auto& recipe : soundgen::Recipes()) {
        const auto path = outDir / (std::string(recipe.name) + ".wav");
        // The first failed write ends the run with exit code 1, leaving the files already written
        // in place.
        if (!soundgen::WriteWav(path, recipe.make(), soundgen::SampleRate)) {
            std::cerr << "soundgen: cannot write " << path << "\n";
            return 1;
        }
    }
    std::cout << "soundgen: wrote " << soundgen::Recipes().size() << " sounds to " << outDir << "\n";
    return 0;
}
