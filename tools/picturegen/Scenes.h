// tools/picturegen/Scenes.h: the shipped level pictures, in level order.
#pragma once
#include <cairo.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "Random.h"

namespace picturegen {

// Describes one level picture as plain data: a title, a seed, the function that paints it and a
// texture strength. Code that walks the table can run any scene through the draw pointer without
// knowing which one it is.
struct Scene {
    // Does not own its text; the table uses string literals, which live for the whole program.
    std::string_view title;
    std::uint64_t seed;
    // A plain function pointer, so a capturing lambda will not fit. The generator comes by
    // non-const reference, so drawing can advance the caller's state.
    void (*draw)(cairo_t* cr, Rng& rng);
    double mottle;  // strength of the finishing texture; calm scenes take less
};

const std::vector<Scene>& Scenes();

// Declaration order here has no effect on level order; a new scene also needs a row in the table.
void DrawAlpineLake(cairo_t* cr, Rng& rng);
void DrawNightCity(cairo_t* cr, Rng& rng);
void DrawCoralReef(cairo_t* cr, Rng& rng);
void DrawDeepSpace(cairo_t* cr, Rng& rng);
void DrawFlowerGarden(cairo_t* cr, Rng& rng);
void DrawMosaic(cairo_t* cr, Rng& rng);
void DrawStillLife(cairo_t* cr, Rng& rng);
void DrawAutumnForest(cairo_t* cr, Rng& rng);
void DrawDesertOasis(cairo_t* cr, Rng& rng);
void DrawTropicalBeach(cairo_t* cr, Rng& rng);
void DrawWinterVillage(cairo_t* cr, Rng& rng);
void DrawBalloonValley(cairo_t* cr, Rng& rng);
void DrawHarbourTown(cairo_t* cr, Rng& rng);
void DrawShapes(cairo_t* cr, Rng& rng);
void DrawSweetShop(cairo_t* cr, Rng& rng);
void DrawFarm(cairo_t* cr, Rng& rng);
void DrawJungle(cairo_t* cr, Rng& rng);
void DrawRoseWindow(cairo_t* cr, Rng& rng);
void DrawLanternFestival(cairo_t* cr, Rng& rng);
void DrawKoiPond(cairo_t* cr, Rng& rng);

}  // namespace picturegen
