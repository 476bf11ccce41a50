// tools/picturegen/Scenes.cpp: the order here is the level order; calm and busy scenes alternate so that
// the first levels do not feel alike.
#include "Scenes.h"

namespace picturegen {

// Builds the picture table on the first call and hands every caller the same read-only vector.
// Rows fill Scene by position, so they must follow its field order: title, seed, draw function,
// mottle.
const std::vector<Scene>& Scenes() {
    // Being a function-local static, the table is initialised once, even with concurrent first
    // calls, and the returned reference outlives the call. Seeds are written out, not derived from
    // position, so moving a whole row keeps its seed.
    static const std::vector<Scene> scenes = {
        {"alpine lake", 1001, DrawAlpineLake, 0.05},
        {"night city", 1002, DrawNightCity, 0.04},
        {"coral reef", 1003, DrawCoralReef, 0.05},
        {"flower garden", 1004, DrawFlowerGarden, 0.05},
        {"deep space", 1005, DrawDeepSpace, 0.04},
        {"mosaic", 1006, DrawMosaic, 0.03},
        {"still life", 1007, DrawStillLife, 0.04},
        {"autumn forest", 1008, DrawAutumnForest, 0.05},
        {"tropical beach", 1009, DrawTropicalBeach, 0.05},
        {"winter village", 1010, DrawWinterVillage, 0.04},
        {"balloon valley", 1011, DrawBalloonValley, 0.05},
        {"desert oasis", 1012, DrawDesertOasis, 0.05},
        {"harbour town", 1013, DrawHarbourTown, 0.04},
        {"shapes", 1014, DrawShapes, 0.03},
        {"sweet shop", 1015, DrawSweetShop, 0.04},
        {"farm", 1016, DrawFarm, 0.05},
        {"jungle", 1017, DrawJungle, 0.05},
        {"rose window", 1018, DrawRoseWindow, 0.03},
        {"lantern festival", 1019, DrawLanternFestival, 0.04},
        {"koi pond", 1020, DrawKoiPond, 0.05},
    };
    return scenes;
}

}  // namespace picturegen
