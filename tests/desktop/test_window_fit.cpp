// The desktop window's default size: the display's proportions, as large as
// fits in the usable area with the window's frame around it.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/desktop/Window.h"

using namespace playroom::desktop;

namespace {

TEST(WindowFit, TheLargestWindowOfTheDisplaysShapeThatFitsWithItsFrame) {
    struct Case {
        const char* what;
        int displayW, displayH, usableW, usableH;
        WindowFrame frame;
        int w, h;
    } cases[] = {
        {"a 1366 x 768 laptop, the frame guessed", 1366, 768, 1366, 768, kFrameGuess, 1287, 724},
        {"a 16:9 monitor below a panel", 1920, 1080, 1920, 1048, {37, 0, 0, 0}, 1797, 1011},
        {"no frame, no panel: the whole display", 1280, 800, 1280, 800, {}, 1280, 800},
        {"a 21:9 monitor", 2560, 1080, 2560, 1040, {30, 1, 1, 1}, 2391, 1009},
        {"a portrait display", 1080, 1920, 1080, 1880, kFrameGuess, 1032, 1836},
        {"a panel at the side: the width decides", 1024, 768, 824, 768, kFrameGuess, 816, 612},
        {"a tiny display: never below the minimum", 320, 200, 320, 200, kFrameGuess, kMinWindowW, kMinWindowH},
        {"a display that says no size: 4:3", 0, 0, 1024, 768, {}, 1024, 768},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int w = 0, h = 0;
        fitToDisplay(c.displayW, c.displayH, c.usableW, c.usableH, c.frame, w, h);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
        if (c.w == kMinWindowW || c.displayW <= 0) continue;
        // Inside the usable area, frame and all, the display's shape, and not a pixel smaller than need be.
        EXPECT_LE(w + c.frame.left + c.frame.right, c.usableW);
        EXPECT_LE(h + c.frame.top + c.frame.bottom, c.usableH);
        EXPECT_NEAR(static_cast<double>(w) / h, static_cast<double>(c.displayW) / c.displayH, 2.0 / h);
        bool widthFull = w + c.frame.left + c.frame.right + 1.0 * c.displayW / c.displayH > c.usableW;
        bool heightFull = h + c.frame.top + c.frame.bottom + 1 > c.usableH;
        EXPECT_TRUE(widthFull || heightFull);
    }
}

}  // namespace
