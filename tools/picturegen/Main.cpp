// tools/picturegen/Main.cpp: picturegen [output folder]; draws every shipped level picture and writes it as
// "<level number>.jpg", by default into the repository's data/StreamingAssets/LocalLevelImg.
#include <cairo.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "Jpeg.h"
#include "Paint.h"
#include "Scenes.h"

namespace {

// Renders the scenes one after another into numbered JPEG files and stops with exit code 1 at the
// first failure. main picks the output folder and walks the scene table, while WritePicture takes
// one scene through drawing, finishing, encoding and saving. Nothing is shared between pictures
// except the JPEG quality.
constexpr int JpegQuality = 88;

bool WritePicture(const picturegen::Scene& scene, const std::filesystem::path& path) {
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, picturegen::Width, picturegen::Height);
    cairo_t* cr = cairo_create(surface);
    // The generator starts from the scene's own seed and passes on to Finish after the drawing, so
    // the grain depends on how many numbers scene.draw has used up.
    picturegen::Rng rng(scene.seed);
    scene.draw(cr, rng);
    cairo_destroy(cr);
    picturegen::Finish(surface, rng, scene.mottle);

    std::string error;
    const auto bytes = picturegen::EncodeJpeg(surface, JpegQuality, error);
    cairo_surface_destroy(surface);
    // EncodeJpeg signals failure by an empty vector, and the surface is already released here, so
    // both return paths leave nothing behind.
    if (bytes.empty()) {
        std::cerr << "picturegen: cannot encode the " << scene.title << " picture: " << error << "\n";
        return false;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
        std::cerr << "picturegen: cannot write " << path << "\n";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path outDir =
        argc > 1 ? std::filesystem::path(argv[1])
                 : std::filesystem::path(QUILBEX_SOURCE_DIR) / "data" / "StreamingAssets" / "LocalLevelImg";
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    // A folder that already exists leaves ec clear, so repeated runs pass this check.
    if (ec) {
        std::cerr << "picturegen: cannot create " << outDir << ": " << ec.message() << "\n";
        return 1;
    }
    const auto& scenes = picturegen::Scenes();
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        // The game loads the picture of level index i from "<i + 1>.jpg".
        if (!WritePicture(scenes[i], outDir / (std::to_string(i + 1) + ".jpg"))) return 1;
    }
    std::cout << "picturegen: wrote " << scenes.size() << " pictures to " << outDir << "\n";
    return 0;
}
