// The real host activity against the bridge: javac compiled it against the
// Android stubs and wrote the JNI header of its natives. Including that
// header next to the bridge's declarations makes the compiler reject any
// native whose signature differs; the test finds every one of them exported.
#include <dlfcn.h>

#include <fstream>
#include <string>
#include <vector>

#include "app_playroom_PlayroomActivity.h"  // written by javac -h
#include "platform/android/JniExports.h"
#include "tests/android/Jvm.h"

namespace {

std::vector<std::string> declaredNatives() {
    std::ifstream in(PLAYROOM_ACTIVITY_JNI_HEADER);
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);) {
        auto at = line.find("JNICALL Java_");
        if (at == std::string::npos) continue;
        std::string name = line.substr(at + 8);
        names.push_back(name.substr(0, name.find_first_of(" (")));
    }
    return names;
}

TEST(ActivityNatives, EveryNativeTheActivityDeclaresIsExportedByTheBridge) {
    std::vector<std::string> names = declaredNatives();
    // The banner callback, the directories, the surface attributes, surface,
    // frame, touch, pause, resume and back.
    ASSERT_EQ(names.size(), 9u) << "read from " << PLAYROOM_ACTIVITY_JNI_HEADER;
    void* bridge = dlopen(PLAYROOM_BRIDGE_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(bridge, nullptr) << "the bridge library is not loaded: " << dlerror();
    for (const std::string& n : names) EXPECT_NE(dlsym(bridge, n.c_str()), nullptr) << n;
    EXPECT_NE(dlsym(bridge, "JNI_OnLoad"), nullptr);
    dlclose(bridge);
}

}  // namespace
