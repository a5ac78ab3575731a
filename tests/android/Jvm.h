// A JVM in this process for the bridge tests: created once, with checked
// JNI, the test host classes on its class path and the bridge library's path
// in the property the test host loads it from.
#pragma once

#include <jni.h>

#include <string>
#include <vector>

#include "tests/support/Playroom.h"

namespace jvmtest {

// The env of the main thread (the one that created the VM).
JNIEnv* env();
JavaVM* vm();

// The test host (app/playroom/PlayroomActivity), initialised: its first use
// loaded the bridge library. A global reference.
jclass hostClass();

// The trace lines written while the bridge library was loaded.
const std::vector<std::string>& linesWhileLoading();

// After a JNI call that may throw: fails the test if it did (and clears it),
// as checked JNI wants every such call checked before the next.
void expectNoException(const char* what = "");

// What the VM itself printed (checked-JNI warnings and errors among it).
std::string vmOutput();

// Calls a static method of the test host: int f(String) / void f() / String f().
int hostInt(const char* method, const std::string& arg);
void hostVoid(const char* method);
std::string hostString(const char* method);

}  // namespace jvmtest

// An engine test with the JVM up and the test host's counters cleared; every
// test ends with no exception pending and nothing said by checked JNI.
class JvmTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;
    JNIEnv* env = nullptr;
    int calls(const std::string& method) { return jvmtest::hostInt("calls", method); }
    int totalCalls();
    std::string vmOutputAtStart;
};
