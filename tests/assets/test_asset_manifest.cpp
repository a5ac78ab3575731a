// The packaged assets: every file a screen can ask for, on every path a child
// can take, is in the asset folder, and every picture is at least as large as
// the place the screens put it on needs.
#include "screens/puzzles/PuzzleTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace tables = playroom::tables;

// The build passes the folder in as a macro, so the tests do not depend on the working directory.
const std::string kDir = PLAYROOM_ASSET_DIR;

std::string path(const std::string& name) { return kDir + "/" + name; }

// The pattern must hold exactly one %d, because the compiler cannot check a format that is only
// known at run time. "Main_Thumb_%d.png" with 3 gives "Main_Thumb_3.png". A result beyond 127
// characters would be cut.
std::string numbered(const std::string& pattern, int n) {
    char buf[128];
    std::snprintf(buf, sizeof buf, pattern.c_str(), n);
    return buf;
}

// The same for patterns with two %d, picture first and piece second: 2 and 5 give
// "Jig_Puzz_2_5.png".
std::string numbered(const std::string& pattern, int a, int b) {
    char buf[128];
    std::snprintf(buf, sizeof buf, pattern.c_str(), a, b);
    return buf;
}

// A limit of 0 reads the whole file. A file that cannot be opened gives an empty result and no
// error, so callers must check the size before they index.
std::vector<unsigned char> readBytes(const std::string& file, std::size_t limit = 0) {
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> out;
    if (!in) return out;
    if (limit) {
        out.resize(limit);
        in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(limit));
        // Shrinks the buffer to what was really read; without this a short file would look as if
        // it were padded with zeros.
        out.resize(static_cast<std::size_t>(in.gcount()));
    } else {
        out.assign(std::istreambuf_iterator<char>(in), {});
    }
    return out;
}

struct Size {
    int w;
    int h;
};

// Width and height from the PNG header (IHDR: bytes 16-19 and 20-23, big-endian).
std::optional<Size> pngSize(const std::string& name) {
    // 24 bytes reach just far enough: 8 of signature, 4 of chunk length, 4 of chunk type, then 4
    // each for width and height.
    const auto b = readBytes(path(name), 24);
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The size is tested first because the comparison reads eight bytes from b.
    if (b.size() < 24 || !std::equal(sig, sig + 8, b.begin())) return std::nullopt;
    auto be = [&](int at) {
        // Most significant byte first: 0, 0, 4, 0 gives 4 << 8 = 1024.
        return (b[at] << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
    };
    return Size{be(16), be(20)};
}

// A missing file or one that is no PNG counts as 0 x 0. That fails every positive minimum size,
// but it would meet an upper limit, so the tests with upper limits lean on the tests that check
// presence and format.
Size sizeOf(const std::string& name) {
    const auto s = pngSize(name);
    return s ? *s : Size{0, 0};
}

// ------------------------------------------------------------------ names

struct Family {
    const char* pattern;  // a file name, or a pattern with one %d
    // 0 marks a plain file name, so numbered families must start at 1 or higher. Both ends are
    // included.
    int first;
    int last;
};

// Every name the screens load, by numbering range.
const Family kPictures[] = {
    // loading screen, title, choosers
    {"Velmira_Bg.png", 0, 0}, {"rays.png", 0, 0}, {"Title.png", 0, 0}, {"cloud.png", 0, 0},
    {"Velmira.png", 0, 0}, {"Close_Eye.png", 0, 0}, {"Play_Butn.png", 0, 0}, {"Home.png", 0, 0},
    {"level.png", 0, 0}, {"Main_Thumb_%d.png", 1, 8}, {"Level_Thumb_%d.png", 1, 10},
    {"Color_Thumb_%d.png", 1, 10}, {"Music_Thumb_%d.png", 1, 6},
    // toy computer and spelling quiz
    {"Computer_Bg.png", 0, 0}, {"Computer_Thumb_%d.png", 1, 5}, {"Computer_btn1.png", 0, 0},
    {"Computer_btn2.png", 0, 0}, {"Comp_ABC_%d.png", 1, 26}, {"Shape_%d.png", 1, 14}, {"Shape_Btn_%d.png", 1, 14},
    {"Color_Learn_Thumb.png", 0, 0}, {"Color_Learn_ThumbTop.png", 0, 0}, {"Key_Btn_%d.png", 1, 5},
    {"Delete_btn.png", 0, 0}, {"Black.png", 0, 0}, {"Level_Frem.png", 0, 0}, {"SpeLing_Item_%d.png", 1, 4},
    // instruments
    {"Music_Bg.png", 0, 0}, {"Music_Nota%d.png", 1, 9}, {"Drum_Stamd.png", 0, 0}, {"Drumn_%d.png", 1, 7},
    {"Piano_Main.png", 0, 0}, {"Piano_Key_%d.png", 1, 6}, {"Press_Black_Key.png", 0, 0},
    {"Black_Main_Key_1.png", 0, 0}, {"Piano_top.png", 0, 0}, {"Music_Press_Btn_%d.png", 1, 3},
    {"Xylo_Back_Part.png", 0, 0}, {"Xylo_Btn_%d.png", 1, 6}, {"Saxophone.png", 0, 0}, {"Saxo_Btn_%d.png", 1, 4},
    {"violion.png", 0, 0}, {"Music_Btn_%d.png", 1, 3}, {"Violin_Btn_1.png", 0, 0}, {"Flute.png", 0, 0},
    {"Flute_Btn_%d.png", 1, 6},
    // puzzles, memory game, drawing
    {"Jigsaw_Main_Bg.png", 0, 0}, {"Magic_Bg.png", 0, 0}, {"Jigsaw_Main_%d.png", 1, 10}, {"Black_Trans.png", 0, 0}, {"Hexa_Bg.png", 0, 0},
    {"Xexa_Shape_%d.png", 1, 4}, {"Xexa_Border_Top_%d.png", 1, 4}, {"Memory_Background.png", 0, 0},
    {"Jig_Puzz_Thumb_%d.png", 1, 10}, {"Memory_Top.png", 0, 0}, {"Balloon_%d.png", 1, 7},
    {"tablate_Main.png", 0, 0}, {"Coloring_Images_%d.png", 1, 10}, {"Color_Background.png", 0, 0},
    {"Penchil_Pennel.png", 0, 0}, {"Velmira_Penchil_Top.png", 0, 0}, {"Velmira_Penchil_Color.png", 0, 0},
    {"Side_Btn_%d.png", 1, 5}, {"Brush_2.png", 0, 0}, {"Magic_%d.png", 1, 10}, {"Brush_1.png", 0, 0},
    {"magic_wand.png", 0, 0}, {"Saved_Badge.png", 0, 0}, {"Save_Refused.png", 0, 0},
    // the leave question (app/LeaveQuestion)
    {"Leave_Shade.png", 0, 0}, {"Leave_Card.png", 0, 0}, {"Leave_Yes.png", 0, 0}, {"Leave_Dot.png", 0, 0},
};

// Not every family starts at 1: KeyMusic runs from 9 to 11. A range must match the numbers the
// screens use, since a name outside it is not checked at all.
const Family kSounds[] = {
    {"Velmira_Game.mp3", 0, 0}, {"Title_Sound.mp3", 0, 0}, {"Button_Clik.mp3", 0, 0}, {"btn.mp3", 0, 0},
    {"ABC_Sound_%d.mp3", 1, 26}, {"Latter_Sound_%d.mp3", 1, 26}, {"Shape_%d.mp3", 1, 14},
    {"Number_Sound_%d.mp3", 1, 26}, {"Color_%d.mp3", 1, 11}, {"Fail_Sound.mp3", 0, 0},
    {"Drum_Key_%d.mp3", 1, 7}, {"Piano_%d.mp3", 1, 10}, {"KeyMusic_%d.mp3", 9, 11}, {"Xilofon_Key_%d.mp3", 1, 6},
    {"Flute_%d.mp3", 1, 6}, {"gitar_key_sound_%d.mp3", 1, 3}, {"Guitarr_Key_%d.mp3", 1, 6},
    {"Put_Image.mp3", 0, 0}, {"Sound_1.mp3", 0, 0}, {"effect_clap.mp3", 0, 0}, {"touch_sound.mp3", 0, 0},
    {"dianti2.mp3", 0, 0}, {"Save_Done.mp3", 0, 0}, {"Save_Refused.mp3", 0, 0},
};

const Family kOther[] = {{"MyFont_1.TTF", 0, 0}, {"changedone.plist", 0, 0}, {"Toolcomplite.plist", 0, 0}};

// Taking the array by reference lets the compiler work out N, so a table can grow without a count
// to keep in step. {"KeyMusic_%d.mp3", 9, 11} expands to three names, a plain entry to one.
template <std::size_t N>
std::vector<std::string> expand(const Family (&families)[N]) {
    std::vector<std::string> out;
    for (const auto& f : families) {
        if (f.first == 0) out.emplace_back(f.pattern);
        // The test of f.first inside the condition keeps plain names out of this loop; from 0 to 0
        // it would run once and add the name a second time.
        for (int i = f.first; f.first && i <= f.last; ++i) out.push_back(numbered(f.pattern, i));
    }
    return out;
}

// These counts come from the game's own tables, so a picture or piece added there is looked for
// here without a change. Jigsaws all have the same number of pieces, while hexagon puzzles have a
// count per picture.
std::vector<std::string> puzzlePieces() {
    std::vector<std::string> out;
    for (int pic = 1; pic <= tables::kJigsawPictureCount; ++pic)
        for (int k = 1; k <= tables::kJigsawPieceCount; ++k) out.push_back(numbered("Jig_Puzz_%d_%d.png", pic, k));
    for (int pic = 1; pic <= tables::kHexaPictureCount; ++pic)
        for (int k = 1; k <= tables::hexaPieceCount(pic); ++k) out.push_back(numbered("Hexa_Puzzle_%d_%d.png", pic, k));
    return out;
}

bool exists(const std::string& name) { return static_cast<bool>(std::ifstream(path(name))); }

TEST(AssetManifest, EveryNameTheScreensLoadIsPackaged) {
    std::vector<std::string> all = expand(kPictures);
    for (const auto& list : {expand(kSounds), expand(kOther), puzzlePieces()}) all.insert(all.end(), list.begin(), list.end());
    // Missing names are collected instead of failing at the first, so one run reports how many
    // there are.
    std::vector<std::string> missing;
    for (const auto& n : all)
        if (!exists(n)) missing.push_back(n);
    EXPECT_TRUE(missing.empty()) << missing.size() << " missing, first: " << (missing.empty() ? "" : missing[0]);
    // a name list that silently lost its numbered families would pass above
    EXPECT_GT(all.size(), 500u);
}

TEST(AssetManifest, PackagedFolderIsFlat) {
    // the screens load by bare file name; build files must not land here,
    // and the one folder, the 2x set, holds only pictures of the top level
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kDir)) {
        // Both conditions are needed: an ordinary file that happened to be called 2x goes on to
        // the checks for files below.
        if (entry.path().filename() == "2x" && entry.is_directory()) {
            for (const auto& e : std::filesystem::directory_iterator(entry.path())) {
                // A 2x file must have a partner of the same name at the top level; a subfolder
                // inside 2x fails as well.
                EXPECT_TRUE(e.is_regular_file() && exists(e.path().filename().string()))
                    << "2x/" << e.path().filename() << " has no 1x picture";
            }
            continue;
        }
        EXPECT_TRUE(entry.is_regular_file()) << entry.path().filename() << " is not a packaged file";
        // Only top-level files are counted, so the 2x set cannot make up for a folder that has
        // lost its contents.
        ++files;
    }
    EXPECT_GT(files, 500);
}

TEST(AssetManifest, Every2xPictureIsTwiceIts1xPicture) {
    // the 2x set is laid out at the 1x size: any other size would move or scale
    // what is drawn from it; a picture whose 2x would be over the side limit has none
    std::vector<std::string> all = expand(kPictures);
    for (const auto& n : puzzlePieces()) all.push_back(n);
    bool someDoubled = false, someSingle = false;
    for (const auto& n : all) {
        Size one = sizeOf(n), two = sizeOf("2x/" + n);
        // Asserted because a missing 1x picture would read as 0 x 0, which a missing 2x picture
        // would match as its exact double.
        ASSERT_GT(one.w, 0) << n;
        // Both doubled sides must fit the limit; one side over it is enough for the picture to
        // have no 2x version.
        if (2 * one.w <= PLAYROOM_2X_MAX_SIDE && 2 * one.h <= PLAYROOM_2X_MAX_SIDE) {
            EXPECT_TRUE(two.w == 2 * one.w && two.h == 2 * one.h)
                << n << ": " << one.w << "x" << one.h << " at 1x, " << two.w << "x" << two.h << " at 2x";
            someDoubled = true;
        } else {
            // Looks for the file itself and not for a readable picture, so a damaged 2x file is
            // caught here too.
            EXPECT_FALSE(std::filesystem::exists(path("2x/" + n))) << n << " is " << one.w << "x" << one.h << " at 1x";
            someSingle = true;
        }
    }
    // Both branches must have been taken at least once. Otherwise a limit set far too low or too
    // high would leave half of the rule untested.
    EXPECT_TRUE(someDoubled);
    EXPECT_TRUE(someSingle) << "the window-filling skies are over the limit at 2x";
}

TEST(AssetManifest, PicturesArePngAndSoundsAreMp3) {
    for (const auto& n : expand(kPictures)) EXPECT_TRUE(pngSize(n).has_value()) << n << " is not a PNG";
    for (const auto& n : puzzlePieces()) EXPECT_TRUE(pngSize(n).has_value()) << n << " is not a PNG";
    for (const auto& n : expand(kSounds)) {
        const auto b = readBytes(path(n), 3);
        // An MP3 may open with an ID3 tag or go straight into audio.
        const bool id3 = b.size() == 3 && b[0] == 'I' && b[1] == 'D' && b[2] == '3';
        // A frame starts with eleven set bits: a full 0xFF, then the top three bits of the next
        // byte. 0xFB & 0xE0 gives 0xE0 and passes, while 0x1F would not.
        const bool frame = b.size() >= 2 && b[0] == 0xFF && (b[1] & 0xE0) == 0xE0;
        EXPECT_TRUE(id3 || frame) << n << " is not an MP3";
    }
}

// ------------------------------------------------------------------ sizes

struct Need {
    const char* pattern;
    int first;
    int last;
    // Minimum size in pixels of the 1x picture, rounded up from the placement: 1024 / 0.75 =
    // 1365.3 becomes 1366, and rays that must reach 783 from the centre need more than 2 x 783 =
    // 1566, so 1567.
    int minW;
    int minH;
    const char* why;
};

// Minimum sizes, worked out from where the screens place each picture.
const Need kNeeds[] = {
    // Filling the window: a wide window shows 1024 / 0.75 across the squeezed
    // layer, an upright 768 x 1024 one 1024 rows.
    {"Velmira_Bg.png", 0, 0, 1366, 1024, "fills the window"},
    {"Computer_Bg.png", 0, 0, 1366, 1024, "fills the window"},
    {"Music_Bg.png", 0, 0, 1370, 1024, "fills the window; the drum kit shows 1024 / 0.65 / 1.15 of it across"},
    {"Jigsaw_Main_Bg.png", 0, 0, 1366, 1024, "fills the window"},
    {"Magic_Bg.png", 0, 0, 1366, 1024, "fills the window"},
    {"Hexa_Bg.png", 0, 0, 1366, 1024, "fills the window"},
    {"Memory_Background.png", 0, 0, 1366, 1024, "fills the window"},
    {"Black.png", 0, 0, 1366, 1024, "dims the whole window"},
    {"Color_Background.png", 0, 0, 1366, 1024, "fills the window"},
    {"Flute.png", 0, 0, 1024, 768, "full-screen overlay at the centre"},
    // the loading screen's corners lie 783 from the centre in the squeezed layer
    {"rays.png", 0, 0, 1567, 1567, "turns about the centre: must reach the corners at every angle"},
    // at the scroller's 1.2 the thumbnail at (512,330) covers the tap rectangle
    // x 347.27..671.27, y 201.8..565.8
    {"Main_Thumb_%d.png", 1, 8, 275, 393, "covers the tap rectangle at 1.2"},
    {"Level_Thumb_%d.png", 1, 10, 275, 393, "covers the tap rectangle at 1.2"},
    {"Color_Thumb_%d.png", 1, 10, 275, 393, "covers the tap rectangle at 1.2"},
    {"Music_Thumb_%d.png", 1, 6, 275, 393, "covers the tap rectangle at 1.2"},
    {"Home.png", 0, 0, 64, 64, "corner button, a child's finger"},
    {"level.png", 0, 0, 64, 64, "corner button, a child's finger"},
    {"Play_Butn.png", 0, 0, 120, 120, "the title screen's one button"},
    {"Computer_btn1.png", 0, 0, 56, 40, "holds a size-35 caption at (w/2-3, h/2+8)"},
    {"Computer_btn2.png", 0, 0, 56, 40, "same frame as Computer_btn1"},
    {"Key_Btn_%d.png", 1, 5, 60, 34, "quiz buttons, a child's finger"},
    {"Delete_btn.png", 0, 0, 56, 40, "quiz delete button"},
    {"Shape_Btn_%d.png", 1, 14, 80, 50, "shape buttons"},
    {"Computer_Thumb_%d.png", 1, 5, 90, 70, "mode strip"},
    {"Comp_ABC_%d.png", 1, 26, 200, 200, "the item on the toy's display"},
    {"Shape_%d.png", 1, 14, 160, 160, "the shape on the toy's display"},
    {"Color_Learn_Thumb.png", 0, 0, 250, 250, "0.7x fills the display; 0.11x fills a 1.5x key"},
    {"Piano_Key_%d.png", 1, 6, 110, 150, "white keys 125 apart"},
    {"Xylo_Btn_%d.png", 1, 6, 90, 250, "bars 136-148 apart"},
    {"Saxo_Btn_%d.png", 1, 4, 50, 50, "saxophone keys"},
    {"Flute_Btn_%d.png", 1, 6, 52, 52, "holes 83-90 apart, larger than the flute's openings"},
    {"Music_Btn_%d.png", 1, 3, 90, 90, "shown at 0.7"},
    {"Drumn_%d.png", 1, 7, 150, 100, "drum pads"},
    {"Jigsaw_Main_%d.png", 1, 10, 580, 576, "the six places span this picture"},
    {"Jig_Puzz_Thumb_%d.png", 1, 10, 150, 150, "memory card face"},
    {"Balloon_%d.png", 1, 7, 80, 150, "a balloon a child can pop"},
    {"Side_Btn_%d.png", 1, 5, 80, 80, "side buttons 110 apart"},
    {"Velmira_Penchil_Top.png", 0, 0, 70, 40, "pencils 65 apart"},
    {"Velmira_Penchil_Color.png", 0, 0, 70, 40, "pencils 65 apart"},
    {"Brush_1.png", 0, 0, 40, 40, "rubbing dab"},
    {"Brush_2.png", 0, 0, 16, 16, "paint dab"},
};

TEST(AssetManifest, EveryPictureIsAsLargeAsItsPlacementNeeds) {
    for (const auto& need : kNeeds) {
        // A plain entry has 0 for both ends and so passes once; its index is not used for the
        // name.
        for (int i = need.first; i <= std::max(need.first, need.last); ++i) {
            const std::string n = need.first ? numbered(need.pattern, i) : std::string(need.pattern);
            const Size s = sizeOf(n);
            EXPECT_GE(s.w, need.minW) << n << ": " << need.why;
            EXPECT_GE(s.h, need.minH) << n << ": " << need.why;
        }
    }
}

// Lower and upper edges in the screens' coordinates, with y up. Points on an edge count as inside.
struct Rect {
    double x0, y0, x1, y1;
    bool contains(double x, double y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

// The rectangle a picture takes up with its anchor at (cx, cy), where ax and ay are the anchor as
// fractions of its size. A 200 x 100 picture at (512, 330) with scale 1.2 is 240 x 120 and spans x
// 392 to 632 and y 270 to 390.
Rect placed(const std::string& name, double cx, double cy, double scale = 1.0, double ax = 0.5, double ay = 0.5) {
    const Size s = sizeOf(name);
    const double w = s.w * scale, h = s.h * scale;
    return {cx - w * ax, cy - h * ay, cx - w * ax + w, cy - h * ay + h};
}

// Shared edges are allowed, so a rectangle covers another of the same size and place.
bool covers(const Rect& outer, const Rect& inner) {
    return outer.x0 <= inner.x0 && outer.y0 <= inner.y0 && outer.x1 >= inner.x1 && outer.y1 >= inner.y1;
}

TEST(AssetManifest, ThumbnailsCoverTheChoosersTapRectangle) {
    // The rectangle is not centred on the thumbnail at (512, 330), so the farther edge decides.
    // Left is 512 - 347.27 = 164.73 away, which needs 2 x 164.73 / 1.2 = 274.6 pixels of width;
    // the top is 235.8 away, which needs 393 of height. The size table asks for 275 x 393.
    const Rect tap{347.27, 201.8, 347.27 + 324, 201.8 + 364};
    for (const auto& n : expand(kPictures)) {
        // Of the names with "_Thumb_" this leaves the Main, Level, Color and Music families, which
        // the choosers show. The toy computer's mode strip and the memory cards are drawn
        // elsewhere. Color_Learn_Thumb.png does not match because a dot follows "Thumb".
        if (n.find("_Thumb_") == std::string::npos || n.rfind("Computer", 0) == 0 || n.rfind("Jig_Puzz", 0) == 0)
            continue;
        EXPECT_TRUE(covers(placed(n, 512, 330, 1.2), tap)) << n;
    }
}

TEST(AssetManifest, JigsawPiecesAtTheirPlacesCoverThePicture) {
    const auto c = tables::kJigsawPictureCentre;
    for (int pic = 1; pic <= tables::kJigsawPictureCount; ++pic) {
        // The picture and its pieces are put where the game's tables place them, so a change to a
        // table or to a piece's size can open a gap that is found here.
        const Rect picture = placed(numbered("Jigsaw_Main_%d.png", pic), c.x, c.y);
        std::vector<Rect> pieces;
        for (int k = 1; k <= tables::kJigsawPieceCount; ++k)
            pieces.push_back(placed(numbered("Jig_Puzz_%d_%d.png", pic, k), tables::jigsawPlace(k).x,
                                    tables::jigsawPlace(k).y));
        int uncovered = 0;
        // Samples a grid with a step of 4, half a pixel in from the edge. A 580 x 576 picture
        // gives 145 x 144 = 20880 points, each of which must lie in at least one piece. Rectangles
        // are compared, so transparent parts of a piece count as covering.
        for (double y = picture.y0 + 0.5; y < picture.y1; y += 4)
            for (double x = picture.x0 + 0.5; x < picture.x1; x += 4)
                if (std::none_of(pieces.begin(), pieces.end(), [&](const Rect& r) { return r.contains(x, y); }))
                    ++uncovered;
        EXPECT_EQ(uncovered, 0) << "picture " << pic;
        // the magic cover and the jigsaw's dimming cover lie over the same picture
        EXPECT_TRUE(covers(placed(numbered("Magic_%d.png", pic), 512, 419), placed(numbered("Jigsaw_Main_%d.png", pic), 512, 419)))
            << "Magic_" << pic;
    }
    EXPECT_TRUE(covers(placed("Black_Trans.png", 512, 419), placed("Jigsaw_Main_1.png", 512, 419)));
}

// The limits apply to the shrunk size. A jigsaw piece at 0.5 may be up to 209 / 0.5 = 418 pixels
// high, and a hexagon piece at 0.6 up to 190 / 0.6 = 316 pixels.
TEST(AssetManifest, TrayPiecesFitTheirTrays) {
    // shrunk into the trays, neighbouring pieces do not overlap
    for (int pic = 1; pic <= tables::kJigsawPictureCount; ++pic)
        for (int k = 1; k <= tables::kJigsawPieceCount; ++k)
            EXPECT_LE(sizeOf(numbered("Jig_Puzz_%d_%d.png", pic, k)).h * 0.5, 209.0) << pic << "/" << k;
    for (int pic = 1; pic <= tables::kHexaPictureCount; ++pic)
        for (int k = 1; k <= tables::hexaPieceCount(pic); ++k) {
            const Size s = sizeOf(numbered("Hexa_Puzzle_%d_%d.png", pic, k));
            EXPECT_LE(s.h * 0.6, 190.0) << pic << "/" << k;
            // A piece centred at x 850 has 1024 - 850 = 174 to the right edge of the design area,
            // so it may be 348 wide on screen, or 580 pixels before shrinking.
            EXPECT_LE(s.w * 0.6, 2 * (1024 - 850.0)) << pic << "/" << k;
        }
}

TEST(AssetManifest, HexagonBoardCoversThePictureItHides) {
    const auto c = tables::kHexaPictureCentre;
    for (int pic = 1; pic <= tables::kHexaPictureCount; ++pic) {
        // Several pictures may share a board shape, so the shape number is looked up for each
        // picture and is not the picture's own number.
        const int shape = tables::hexaShapeNumber(pic);
        const Rect picture = placed(numbered("Jigsaw_Main_%d.png", pic), c.x, c.y);
        // The board has its own x for each picture but shares the picture's y, so a shift to the
        // side must be made up by a wider board.
        EXPECT_TRUE(covers(placed(numbered("Xexa_Shape_%d.png", shape), tables::hexaShapeX(pic), c.y), picture))
            << "picture " << pic;
        const Size border = sizeOf(numbered("Xexa_Border_Top_%d.png", shape));
        const Size board = sizeOf(numbered("Xexa_Shape_%d.png", shape));
        // With equal sizes the border lines up with the board when both are placed at the same
        // point; a difference would show as a rim that is off its edge.
        EXPECT_EQ(border.w, board.w);
        EXPECT_EQ(border.h, board.h);
    }
}

TEST(AssetManifest, OverlaysMatchWhatTheyCover) {
    // the memory cover: anchor (0.5, 1) at (face w/2 - 2, face h) inside the face
    const Size face = sizeOf("Jig_Puzz_Thumb_1.png");
    // The centre is 2 to the left of the face's own, so the right side falls short first: the
    // cover has to be at least 4 wider than the face, for example 154 for a face of 150. Its top
    // edge lies on the face's top edge.
    const Rect cover = placed("Memory_Top.png", face.w / 2.0 - 2, face.h, 1.0, 0.5, 1.0);
    EXPECT_TRUE(covers(cover, Rect{0, 0, double(face.w), double(face.h)}));
    // Only face 1 was measured against the cover, so the others must have exactly its size for
    // that result to hold for them.
    for (int n = 2; n <= 10; ++n) {
        EXPECT_EQ(sizeOf(numbered("Jig_Puzz_Thumb_%d.png", n)).w, face.w);
        EXPECT_EQ(sizeOf(numbered("Jig_Puzz_Thumb_%d.png", n)).h, face.h);
    }
    // the closed eyes sit inside the heroine's picture
    EXPECT_TRUE(covers(placed("Velmira.png", 512 + 270, 384 - 100), placed("Close_Eye.png", 780, 475)));
    // the swatch's shine is drawn at the swatch's centre at the same scale
    EXPECT_EQ(sizeOf("Color_Learn_ThumbTop.png").w, sizeOf("Color_Learn_Thumb.png").w);
    EXPECT_EQ(sizeOf("Color_Learn_ThumbTop.png").h, sizeOf("Color_Learn_Thumb.png").h);
    // the colouring line art lies on the tablet, which the painting surface copies
    for (int n = 1; n <= 10; ++n) {
        // Line art larger than the tablet would reach past the surface that copies it.
        EXPECT_LE(sizeOf(numbered("Coloring_Images_%d.png", n)).w, sizeOf("tablate_Main.png").w);
        EXPECT_LE(sizeOf(numbered("Coloring_Images_%d.png", n)).h, sizeOf("tablate_Main.png").h);
    }
}

TEST(AssetManifest, PianoBlackKeysReachAboveTheWhiteKeys) {
    // white keys are hit-tested first, so a black key is playable only where
    // it rises above the white keys' boxes
    const Rect white = placed("Piano_Key_1.png", 213, 337);
    const Rect black = placed("Black_Main_Key_1.png", 275, 398);
    EXPECT_GE(black.y1 - white.y1, 40.0);
    // neighbouring white keys do not overlap
    EXPECT_LE(sizeOf("Piano_Key_1.png").w, 125);
}

TEST(AssetManifest, KeysOfTheToyComputerDoNotOverlap) {
    EXPECT_LE(sizeOf("Computer_btn1.png").w, 73);  // quiz keys stand 72.9 apart
    EXPECT_LE(sizeOf("Computer_btn1.png").h, 49);  // quiz rows stand 49 apart
    // The same picture is also checked at 1.5 times its size, where 115 allows up to 76 pixels;
    // the limit of 73 above is the stricter of the two.
    EXPECT_LE(sizeOf("Computer_btn1.png").w * 1.5, 115.0);
}

TEST(AssetManifest, FontIsTrueTypeWithItsLicence) {
    const auto b = readBytes(path("MyFont_1.TTF"), 4);
    // Asserted before the bytes are indexed, since a missing or shorter file gives fewer than
    // four.
    ASSERT_EQ(b.size(), 4u);
    EXPECT_EQ(b[0], 0x00);  // 00 01 00 00: glyf outlines, which stb_truetype reads
    EXPECT_EQ(b[1], 0x01);
    EXPECT_EQ(b[2], 0x00);
    EXPECT_EQ(b[3], 0x00);
    // With no limit given the whole text is read. A missing licence file gives an empty string, in
    // which the search below finds nothing, so it fails the test as well.
    const auto lic = readBytes(path("MyFont_1_OFL.txt"));
    const std::string text(lic.begin(), lic.end());
    EXPECT_NE(text.find("SIL Open Font License"), std::string::npos);
}

TEST(AssetManifest, ParticleDescriptionsNameTexturesThatArePackaged) {
    for (const char* plist : {"changedone.plist", "Toolcomplite.plist"}) {
        const auto b = readBytes(path(plist));
        const std::string text(b.begin(), b.end());
        // The two tags are searched for as one piece of text, so the description must keep them
        // side by side, with no line break or spaces between.
        const std::string key = "<key>textureFileName</key><string>";
        const auto at = text.find(key);
        ASSERT_NE(at, std::string::npos) << plist;
        // The search starts behind the opening tag, so it finds the end of this value and not of
        // an earlier one. The name is what lies between.
        const auto end = text.find("</string>", at + key.size());
        const std::string texture = text.substr(at + key.size(), end - at - key.size());
        // Covers two things at once: the texture is in the folder, and it is a PNG.
        EXPECT_TRUE(pngSize(texture).has_value()) << plist << " -> " << texture;
        // Only the presence of these keys is checked, not their values. The spelling has to be
        // exact, including the double y of "gravityy".
        for (const char* k : {"maxParticles", "duration", "particleLifespan", "gravityy", "startColorRed",
                              "finishColorAlpha", "blendFuncSource", "blendFuncDestination"})
            EXPECT_NE(text.find(std::string("<key>") + k + "</key>"), std::string::npos) << plist << " " << k;
    }
}

}  // namespace
