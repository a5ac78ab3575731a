// Place and tray tables of the jigsaw and the hexagon puzzle.
//
// Plain data shared by the puzzle screens and by the asset tool that cuts the
// puzzle pieces, so a piece's picture and the place the game puts it on can
// never drift apart. Coordinates are design units of the 1024 x 768 layout,
// origin at the lower left, y upwards. Pieces, pictures and tray places are
// numbered from 1 in the accessors; the arrays themselves are 0-based.
#pragma once

#include <array>
#include <cstddef>

namespace playroom::tables {

struct TablePoint {
    float x;
    float y;
};

// ---------------------------------------------------------------- jigsaw

inline constexpr int kJigsawPictureCount = 10;
inline constexpr int kJigsawPieceCount = 6;

// Centre of the whole picture on the jigsaw screen: (W/2, H/2 - 1.1 + 35).
inline constexpr TablePoint kJigsawPictureCentre{512.0f, 768.0f / 2.0f - 1.1f + 35.0f};

// Where piece k belongs when the picture is whole (its centre).
inline constexpr std::array<TablePoint, kJigsawPieceCount> kJigsawPlaces{{
    {351.76f, 563.0f},
    {514.0f, 510.86f},
    {672.44f, 563.0f},
    {317.5f, 325.15f},
    {512.0f, 273.0f},
    {706.68f, 325.0f},
}};

// Tray position k; piece k flies to tray position order[k] after the shuffle.
inline constexpr std::array<TablePoint, kJigsawPieceCount> kJigsawTray{{
    {136.62f, 655.0f},
    {136.62f, 444.0f},
    {136.62f, 235.0f},
    {895.37f, 655.0f},
    {895.37f, 435.0f},
    {895.37f, 235.0f},
}};

constexpr TablePoint jigsawPlace(int piece) { return kJigsawPlaces[static_cast<std::size_t>(piece - 1)]; }
constexpr TablePoint jigsawTray(int position) { return kJigsawTray[static_cast<std::size_t>(position - 1)]; }

// --------------------------------------------------------------- hexagon

inline constexpr int kHexaPictureCount = 10;
inline constexpr int kHexaMaxPieces = 9;
inline constexpr int kHexaShapeCount = 4;
inline constexpr int kHexaTrayCount = 3;

// Centre of the picture, its hint and (except for picture 6) the shape and
// border on the hexagon screen: (W/2 - 139, H/2 + 35).
inline constexpr TablePoint kHexaPictureCentre{512.0f - 139.0f, 768.0f / 2.0f + 35.0f};
// The border stands one unit lower than the picture: H/2 - 1 + 35.
inline constexpr float kHexaBorderY = 768.0f / 2.0f - 1.0f + 35.0f;
// Picture 6's shape and border stand at W/2 - 136.
inline constexpr float kHexaShapeXPicture6 = 512.0f - 136.0f;

// Piece count and shape/border number by picture (index picture - 1).
inline constexpr std::array<int, kHexaPictureCount> kHexaPieceCounts{{8, 7, 8, 9, 9, 9, 9, 9, 8, 7}};
inline constexpr std::array<int, kHexaPictureCount> kHexaShapeNumbers{{1, 1, 2, 2, 3, 4, 3, 2, 2, 1}};

// Board places, one group per set of pictures that share them. Unused
// entries of the shorter groups stay {0, 0}.
using HexaPlaceGroup = std::array<TablePoint, kHexaMaxPieces>;
inline constexpr std::array<HexaPlaceGroup, 6> kHexaPlaceGroups{{
    // picture 1
    {{{212.49f, 575.0f}, {480.05f, 575.74f}, {211.49f, 385.7f}, {426.14f, 385.5f},
      {585.88f, 387.05f}, {212.0f, 229.31f}, {373.0f, 196.37f}, {533.0f, 229.0f}}},
    // pictures 2 and 10
    {{{265.4f, 574.74f}, {532.97f, 574.0f}, {212.49f, 386.06f}, {372.0f, 385.06f},
      {532.97f, 385.0f}, {266.0f, 229.31f}, {534.0f, 226.32f}}},
    // pictures 3 and 9
    {{{191.0f, 580.73f}, {374.0f, 552.0f}, {555.0f, 580.0f}, {191.0f, 416.0f},
      {511.0f, 419.0f}, {191.0f, 256.27f}, {372.0f, 282.0f}, {556.0f, 255.27f}}},
    // pictures 4 and 8
    {{{190.0f, 581.74f}, {374.23f, 581.0f}, {555.93f, 581.0f}, {189.53f, 417.01f},
      {374.0f, 416.0f}, {554.93f, 417.0f}, {191.0f, 252.27f}, {374.0f, 252.27f},
      {556.0f, 256.0f}}},
    // pictures 5 and 7
    {{{210.5f, 554.78f}, {373.23f, 554.78f}, {537.0f, 556.0f}, {211.0f, 419.0f},
      {374.0f, 374.0f}, {536.96f, 418.0f}, {210.5f, 282.22f}, {427.14f, 238.3f},
      {561.0f, 283.0f}}},
    // picture 6
    {{{213.5f, 602.0f}, {375.0f, 600.0f}, {537.0f, 600.0f}, {214.0f, 420.0f},
      {375.0f, 417.0f}, {538.0f, 417.0f}, {211.5f, 234.31f}, {373.0f, 235.3f},
      {538.0f, 237.0f}}},
}};

// Which place group each picture uses (index picture - 1).
inline constexpr std::array<int, kHexaPictureCount> kHexaPlaceGroupOf{{0, 1, 2, 3, 4, 5, 4, 3, 2, 1}};

// Tray places 1 to 3 at the right edge.
inline constexpr std::array<TablePoint, kHexaTrayCount> kHexaTray{{
    {850.0f, 595.0f},
    {850.0f, 405.0f},
    {850.0f, 215.0f},
}};

constexpr int hexaPieceCount(int picture) { return kHexaPieceCounts[static_cast<std::size_t>(picture - 1)]; }
constexpr int hexaShapeNumber(int picture) { return kHexaShapeNumbers[static_cast<std::size_t>(picture - 1)]; }
constexpr TablePoint hexaPlace(int picture, int piece) {
    return kHexaPlaceGroups[static_cast<std::size_t>(kHexaPlaceGroupOf[static_cast<std::size_t>(picture - 1)])]
                           [static_cast<std::size_t>(piece - 1)];
}
constexpr TablePoint hexaTray(int place) { return kHexaTray[static_cast<std::size_t>(place - 1)]; }
// x of the shape and the border for a picture.
constexpr float hexaShapeX(int picture) { return picture == 6 ? kHexaShapeXPicture6 : kHexaPictureCentre.x; }

}  // namespace playroom::tables
