// Prints the puzzle tables of screens/puzzles/PuzzleTables.h as JSON, so the
// piece cutter reads exactly the numbers the game is compiled with.
#include "PuzzleTables.h"

#include <cstdio>

namespace t = playroom::tables;

// Callers pass comma as false for the last element of an array, since JSON allows no trailing
// comma. No locale is set in this program, so printf writes a point as the decimal mark whatever
// the user's language settings.
static void point(const t::TablePoint& p, bool comma) {
    std::printf("[%.4f, %.4f]%s", static_cast<double>(p.x), static_cast<double>(p.y), comma ? ", " : "");
}

int main() {
    std::printf("{\n  \"jigsaw\": {\"picture_centre\": ");
    point(t::kJigsawPictureCentre, false);
    std::printf(", \"places\": [");
    for (int k = 1; k <= t::kJigsawPieceCount; ++k) point(t::jigsawPlace(k), k < t::kJigsawPieceCount);
    std::printf("], \"tray\": [");
    for (int k = 1; k <= t::kJigsawPieceCount; ++k) point(t::jigsawTray(k), k < t::kJigsawPieceCount);
    std::printf("]},\n  \"hexa\": {\"picture_centre\": ");
    point(t::kHexaPictureCentre, false);
    std::printf(", \"border_y\": %.4f, \"tray\": [", static_cast<double>(t::kHexaBorderY));
    for (int k = 1; k <= t::kHexaTrayCount; ++k) point(t::hexaTray(k), k < t::kHexaTrayCount);
    std::printf("], \"pictures\": [\n");
    // Pictures and pieces are numbered from 1. The piece count is asked for each picture, so the
    // places arrays may differ in length, and the last picture gets no comma after its closing
    // brace.
    for (int pic = 1; pic <= t::kHexaPictureCount; ++pic) {
        std::printf("    {\"picture\": %d, \"shape\": %d, \"shape_x\": %.4f, \"places\": [", pic, t::hexaShapeNumber(pic),
                    static_cast<double>(t::hexaShapeX(pic)));
        const int n = t::hexaPieceCount(pic);
        for (int k = 1; k <= n; ++k) point(t::hexaPlace(pic, k), k < n);
        std::printf("]}%s\n", pic < t::kHexaPictureCount ? "," : "");
    }
    std::printf("  ]}\n}\n");
    return 0;
}
