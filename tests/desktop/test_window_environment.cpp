// What the window sets in the environment while it opens: a default the
// user's own value overrides, gone again once the window is open.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/desktop/Window.h"

using namespace playroom::desktop;

namespace {

const char kName[] = "PLAYROOM_TEST_ENVIRONMENT_DEFAULT";

std::string valueNow() {
    const char* v = std::getenv(kName);
    return v ? v : "<unset>";
}

TEST(WindowEnvironment, ADefaultHoldsWhileItLivesAndTheUsersValueStands) {
    unsetenv(kName);
    {
        EnvironmentDefault d(kName, "4");
        EXPECT_EQ(valueNow(), "4");
        d.end();
        EXPECT_EQ(valueNow(), "<unset>") << "ended: the environment as it was";
    }
    {
        EnvironmentDefault d(kName, "4");
    }
    EXPECT_EQ(valueNow(), "<unset>") << "gone with it";
    {
        EnvironmentDefault d(kName, "");
        EXPECT_EQ(valueNow(), "<unset>") << "no value: nothing set";
    }
    setenv(kName, "12", 1);
    {
        EnvironmentDefault d(kName, "4");
        EXPECT_EQ(valueNow(), "12") << "the user's own value stands";
    }
    EXPECT_EQ(valueNow(), "12") << "and is not taken away";
    unsetenv(kName);
}

TEST(WindowEnvironment, TheSoftwareRasteriserTakesAFewThreadsOnlyWhereThereAreMoreCores) {
    const struct {
        int cores;
        const char* threads;
    } cases[] = {{1, ""}, {2, ""}, {4, ""}, {5, "4"}, {15, "4"}, {64, "4"}};
    for (const auto& c : cases) EXPECT_EQ(softwareRasterThreads(c.cores), c.threads) << c.cores << " cores";
}

}  // namespace
