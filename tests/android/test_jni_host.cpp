// The host services over JNI against a real JVM: loading the library, each
// operation reaching its static method once, hosts that lack a method or
// fail in it, threads the VM does not know, and no local reference left.
#include <thread>

#include "app/AppDelegate.h"
#include "app/Host.h"
#include "app/HostHelper.h"
#include "platform/android/JniHost.h"
#include "tests/android/Jvm.h"

namespace {

using playroom::android::JniHost;

constexpr const char* kPartialHost = "app/playroom/test/PartialHost";
constexpr const char* kThrowingHost = "app/playroom/test/ThrowingHost";

int staticInt(JNIEnv* env, const char* cls, const char* field) {
    jclass c = env->FindClass(cls);
    if (!c) return -1;
    jfieldID id = env->GetStaticFieldID(c, field, "I");
    int v = id ? env->GetStaticIntField(c, id) : -1;
    env->DeleteLocalRef(c);
    return v;
}

void setStaticInt(JNIEnv* env, const char* cls, const char* field, int value) {
    jclass c = env->FindClass(cls);
    if (!c) return;
    if (jfieldID id = env->GetStaticFieldID(c, field, "I")) env->SetStaticIntField(c, id, value);
    env->DeleteLocalRef(c);
}

TEST(JniLoading, LoadingTheLibraryRunsTheNativeEntryAndInstallsTheJniHost) {
    EXPECT_EQ(jvmtest::linesWhileLoading(), std::vector<std::string>{"log main"});
    auto* host = dynamic_cast<JniHost*>(playroom::host());
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->hostClass(), "app/playroom/PlayroomActivity");
    EXPECT_EQ(playroom::android::cachedJavaVM(), jvmtest::vm());
    EXPECT_NE(engine::Application::getInstance(), nullptr);
}

class JniHostCalls : public JvmTest {};

struct Operation {
    const char* name;
    void (*call)();
    const char* javaMethod;
    const char* logLine;
};

const Operation kOperations[] = {
    {"MoreApps", HostHelper::MoreApps, "moreApps", "MoreApps"},
    {"showFullScreenAd", HostHelper::showFullScreenAd, "showFullAd", "ShowFullAd"},
    {"shareImage", HostHelper::shareImage, "ShowShareDailog", "ShareImage"},
    {"saveImageToCameraRoll", HostHelper::saveImageToCameraRoll, "SaveImageToAlbum", "ShareImage"},
    {"ExitPopUp", AppDelegate::ExitPopUp, "FinishApp", "ExitPopUp"},
};

TEST_F(JniHostCalls, EachOperationReachesItsStaticMethodOnceThenLogs) {
    for (const Operation& op : kOperations) {
        SCOPED_TRACE(op.name);
        jvmtest::hostVoid("reset");
        traceLines.clear();
        op.call();
        EXPECT_EQ(calls(op.javaMethod), 1);
        EXPECT_EQ(totalCalls(), 1);
        // Called on this thread, the one the game runs on.
        EXPECT_EQ(jvmtest::hostString("lastThread"), "main");
        EXPECT_EQ(traceLines, (std::vector<std::string>{std::string("host ") + op.javaMethod,
                                                        std::string("log ") + op.logLine}));
        EXPECT_FALSE(env->ExceptionCheck());
    }
}

TEST_F(JniHostCalls, ManyCallsLeaveNoLocalReferenceBehind) {
    // Checked JNI warns when the local references of this native frame grow
    // past its capacity; every call must release its class reference.
    JniHost host;
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(host.callStaticVoid("showFullAd"));
    JniHost partial(kPartialHost);
    for (int i = 0; i < 200; ++i) ASSERT_FALSE(partial.callStaticVoid("FinishApp"));
    EXPECT_EQ(calls("showFullAd"), 200);
}

TEST_F(JniHostCalls, AMissingMethodIsASilentNoOpWithNoExceptionPending) {
    // Missing, taking an argument, returning a value, not static, empty name.
    JniHost partial(kPartialHost);
    setStaticInt(env, kPartialHost, "wrongCalls", 0);
    setStaticInt(env, kPartialHost, "moreAppsCalls", 0);
    for (const char* method : {"FinishApp", "showFullAd", "SaveImageToAlbum", "ShowShareDailog", "", "moreapps"}) {
        SCOPED_TRACE(method);
        EXPECT_FALSE(partial.callStaticVoid(method));
        EXPECT_FALSE(env->ExceptionCheck());
    }
    EXPECT_EQ(staticInt(env, kPartialHost, "wrongCalls"), 0);
    EXPECT_TRUE(traceLines.empty());
    // The method it has still works after all those misses.
    EXPECT_TRUE(partial.callStaticVoid("moreApps"));
    EXPECT_EQ(staticInt(env, kPartialHost, "moreAppsCalls"), 1);
}

TEST_F(JniHostCalls, ThroughTheGameAMissingMethodWritesNoDiagnosticLine) {
    JniHost partial(kPartialHost);
    playroom::Host* installed = playroom::host();
    playroom::setHost(&partial);
    HostHelper::showFullScreenAd();
    HostHelper::shareImage();
    HostHelper::saveImageToCameraRoll();
    AppDelegate::ExitPopUp();
    EXPECT_TRUE(traceLines.empty());
    HostHelper::MoreApps();
    playroom::setHost(installed);
    EXPECT_EQ(traceLines, (std::vector<std::string>{"host moreApps", "log MoreApps"}));
    EXPECT_EQ(totalCalls(), 0);  // the activity's own methods were not touched
}

TEST_F(JniHostCalls, AHostClassThatIsNotThereIsANoOp) {
    JniHost nowhere("app/playroom/test/NoSuchHost");
    for (const Operation& op : kOperations) {
        EXPECT_FALSE(nowhere.callStaticVoid(op.javaMethod));
        EXPECT_FALSE(env->ExceptionCheck());
    }
    EXPECT_TRUE(traceLines.empty());
}

TEST_F(JniHostCalls, AHostMethodThatThrowsLeavesNoExceptionAndTheNextCallWorks) {
    JniHost throwing(kThrowingHost);
    setStaticInt(env, kThrowingHost, "calls", 0);
    EXPECT_TRUE(throwing.callStaticVoid("moreApps"));
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_TRUE(throwing.callStaticVoid("showFullAd"));
    EXPECT_EQ(staticInt(env, kThrowingHost, "calls"), 2);
    EXPECT_EQ(traceLines, (std::vector<std::string>{"host moreApps", "log host method moreApps failed",
                                                    "host showFullAd"}));
}

TEST_F(JniHostCalls, AThreadTheVmDoesNotKnowGetsNoHost) {
    JniHost host;
    bool called = true;
    std::thread other([&] { called = host.callStaticVoid("moreApps"); });
    other.join();
    EXPECT_FALSE(called);
    EXPECT_EQ(totalCalls(), 0);

    // Once attached, the same thread reaches the host: its env is looked up per call.
    bool attachedCall = false;
    std::thread attached([&] {
        JNIEnv* threadEnv = nullptr;
        JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>("game"), nullptr};
        if (jvmtest::vm()->AttachCurrentThread(reinterpret_cast<void**>(&threadEnv), &args) != JNI_OK) return;
        attachedCall = host.callStaticVoid("moreApps");
        jvmtest::vm()->DetachCurrentThread();
    });
    attached.join();
    EXPECT_TRUE(attachedCall);
    EXPECT_EQ(calls("moreApps"), 1);
    EXPECT_EQ(jvmtest::hostString("lastThread"), "game");
}

}  // namespace
