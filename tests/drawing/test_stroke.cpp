// Where a move leaves its dabs: one unit apart from the current point back
// towards the previous one.
#include <vector>

#include <gtest/gtest.h>

#include "screens/drawing/Stroke.h"

using engine::Vec2;
using playroom::drawing::dabPoints;
using playroom::drawing::StrokeEnd;

namespace {

// Checks dabPoints against a table of moves, with one test body for all rows. A row holds the two
// points, the rule for the far end and the expected distances, and the body compares the number of
// dabs and then each position. The rows named colouring use the inclusive end and those named
// magic the exclusive one.
struct StrokeCase {
    const char* name;
    Vec2 current, previous;
    StrokeEnd end;
    std::vector<float> distances;  // of each dab from the current point, in order
};

class Dabs : public ::testing::TestWithParam<StrokeCase> {};

TEST_P(Dabs, LieOneUnitApartFromTheCurrentPoint) {
    const StrokeCase& c = GetParam();
    std::vector<Vec2> dabs = dabPoints(c.current, c.previous, c.end);
    // Must stop the test on a mismatch, since the loop below uses the index of a dab to read
    // distances.
    ASSERT_EQ(dabs.size(), c.distances.size());
    float d = c.current.distance(c.previous);
    for (size_t i = 0; i < dabs.size(); ++i) {
        EXPECT_NEAR(dabs[i].distance(c.current), c.distances[i], 1e-4) << "dab " << i;
        // On the segment, heading for the previous point.
        if (d > 0) {
            // The two distances add up to the whole length only on the segment: in a move of 2.5,
            // the dab at 1 must be 1.5 from the previous point.
            EXPECT_NEAR(dabs[i].distance(c.previous), d - c.distances[i], 1e-4) << "dab " << i;
        }
    }
    if (!dabs.empty()) {
        EXPECT_EQ(dabs[0], c.current) << "the first dab sits on the finger";
    }
}

// The end rule shows only when the length is a whole number. A length of 3 gives dabs at 0 to 3
// inclusive but 0 to 2 exclusive, while 2.5 gives 0, 1, 2 under both. A still finger leaves one
// dab or none.
INSTANTIATE_TEST_SUITE_P(
    Moves, Dabs,
    ::testing::Values(
        StrokeCase{"colouring_2_5", {102.5f, 50}, {100, 50}, StrokeEnd::Inclusive, {0, 1, 2}},
        StrokeCase{"colouring_still", {40, 40}, {40, 40}, StrokeEnd::Inclusive, {0}},
        StrokeCase{"colouring_exact_3", {10, 10}, {10, 13}, StrokeEnd::Inclusive, {0, 1, 2, 3}},
        StrokeCase{"colouring_diagonal_5", {0, 0}, {3, 4}, StrokeEnd::Inclusive, {0, 1, 2, 3, 4, 5}},
        StrokeCase{"colouring_short", {7, 7}, {7.4f, 7}, StrokeEnd::Inclusive, {0}},
        StrokeCase{"magic_2_5", {102.5f, 50}, {100, 50}, StrokeEnd::Exclusive, {0, 1, 2}},
        StrokeCase{"magic_still", {40, 40}, {40, 40}, StrokeEnd::Exclusive, {}},
        StrokeCase{"magic_exact_3", {10, 10}, {10, 13}, StrokeEnd::Exclusive, {0, 1, 2}},
        StrokeCase{"magic_one", {10, 10}, {11, 10}, StrokeEnd::Exclusive, {0}},
        StrokeCase{"magic_short", {7, 7}, {7.4f, 7}, StrokeEnd::Exclusive, {0}}),
    [](const ::testing::TestParamInfo<StrokeCase>& p) { return std::string(p.param.name); });

}  // namespace
