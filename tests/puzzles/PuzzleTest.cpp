#include "tests/puzzles/PuzzleTest.h"

namespace puzzletest {

NodeLine picture(const std::vector<NodeLine>& dump, const std::string& image) {
    std::vector<NodeLine> found = pictures(dump, image);
    EXPECT_EQ(found.size(), 1u) << image;
    return found.empty() ? NodeLine{} : found.front();
}

}  // namespace puzzletest
