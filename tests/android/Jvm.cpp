#include "tests/android/Jvm.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "engine/Log.h"

// The JVM keeps its allocations for the life of the process; none of them is
// ours, so the leak check (when the sanitizers run) passes over its libraries.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libjvm.so\nleak:libjava.so\nleak:libjli.so\nleak:libzip.so\nleak:libnio.so\nleak:libnet.so\n";
}

namespace jvmtest {

namespace {

std::mutex outputMutex;
std::string& output() {
    static std::string s;
    return s;
}

// The VM's messages, kept so a test can tell whether checked JNI complained.
jint JNICALL collect(FILE* stream, const char* fmt, va_list args) {
    char buf[4096];
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(buf, sizeof buf, fmt, copy);
    va_end(copy);
    if (n > 0) {
        std::lock_guard<std::mutex> lock(outputMutex);
        output().append(buf, std::min(static_cast<size_t>(n), sizeof buf - 1));
    }
    return std::vfprintf(stream, fmt, args);
}

struct Vm {
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    jclass host = nullptr;
    std::vector<std::string> loading;

    Vm() {
        std::string classPath = std::string("-Djava.class.path=") + PLAYROOM_TEST_HOST_CLASSES;
        std::string library = std::string("-Dplayroom.library=") + PLAYROOM_BRIDGE_LIBRARY;
        std::vector<JavaVMOption> options;
        auto add = [&](const char* o, void* extra = nullptr) { options.push_back({const_cast<char*>(o), extra}); };
        add(classPath.c_str());
        add(library.c_str());
        add("-Xcheck:jni");               // misuse of JNI is reported (or fatal) instead of undefined
        add("-Xrs");                      // the test runner keeps SIGINT, SIGTERM and SIGQUIT
        add("-XX:+UseSerialGC");
        add("-XX:TieredStopAtLevel=1");
        add("-XX:-UsePerfData");          // no hsperfdata files in /tmp
        add("-Xmx128m");
        add("vfprintf", reinterpret_cast<void*>(&collect));
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = static_cast<jint>(options.size());
        args.options = options.data();
        args.ignoreUnrecognized = JNI_FALSE;
        void* e = nullptr;
        if (JNI_CreateJavaVM(&vm, &e, &args) != JNI_OK) {
            std::fprintf(stderr, "cannot start the JVM\n");
            std::abort();
        }
        env = static_cast<JNIEnv*>(e);

        // The first use of the host class loads the bridge library (JNI_OnLoad).
        engine::setTraceSink([this](double, const std::string& k, const std::string& d) { loading.push_back(k + " " + d); });
        jclass local = env->FindClass("app/playroom/PlayroomActivity");
        jmethodID reset = local ? env->GetStaticMethodID(local, "reset", "()V") : nullptr;
        if (reset) env->CallStaticVoidMethod(local, reset);
        engine::setTraceSink({});
        if (!reset || env->ExceptionCheck()) {
            env->ExceptionDescribe();
            std::fprintf(stderr, "cannot load the test host class from %s\n", PLAYROOM_TEST_HOST_CLASSES);
            std::abort();
        }
        host = static_cast<jclass>(env->NewGlobalRef(local));
        env->DeleteLocalRef(local);
    }
};

Vm& instance() {
    // Made once and never destroyed: a JVM cannot be started twice in one process.
    static Vm* v = new Vm();
    return *v;
}

// Starts the VM before the first test, so no test's trace sees the loading.
class VmEnvironment : public ::testing::Environment {
public:
    void SetUp() override { instance(); }
};
[[maybe_unused]] ::testing::Environment* const registered = ::testing::AddGlobalTestEnvironment(new VmEnvironment);

jmethodID hostMethod(const char* name, const char* sig) {
    jmethodID id = env()->GetStaticMethodID(hostClass(), name, sig);
    if (!id) {
        env()->ExceptionDescribe();
        std::abort();
    }
    return id;
}

}  // namespace

JNIEnv* env() { return instance().env; }

void expectNoException(const char* what) {
    JNIEnv* e = env();
    if (!e->ExceptionCheck()) return;
    e->ExceptionDescribe();  // prints and clears it
    ADD_FAILURE() << "Java exception from " << what;
}
JavaVM* vm() { return instance().vm; }
jclass hostClass() { return instance().host; }
const std::vector<std::string>& linesWhileLoading() { return instance().loading; }

std::string vmOutput() {
    std::lock_guard<std::mutex> lock(outputMutex);
    return output();
}

int hostInt(const char* method, const std::string& arg) {
    JNIEnv* e = env();
    jstring s = e->NewStringUTF(arg.c_str());
    int n = e->CallStaticIntMethod(hostClass(), hostMethod(method, "(Ljava/lang/String;)I"), s);
    expectNoException(method);
    e->DeleteLocalRef(s);
    return n;
}

void hostVoid(const char* method) {
    env()->CallStaticVoidMethod(hostClass(), hostMethod(method, "()V"));
    expectNoException(method);
}

std::string hostString(const char* method) {
    JNIEnv* e = env();
    auto s = static_cast<jstring>(e->CallStaticObjectMethod(hostClass(), hostMethod(method, "()Ljava/lang/String;")));
    expectNoException(method);
    if (!s) return {};
    const char* chars = e->GetStringUTFChars(s, nullptr);
    std::string out = chars ? chars : "";
    if (chars) e->ReleaseStringUTFChars(s, chars);
    e->DeleteLocalRef(s);
    return out;
}

}  // namespace jvmtest

void JvmTest::SetUp() {
    EngineTest::SetUp();
    env = jvmtest::env();
    jvmtest::hostVoid("reset");
    vmOutputAtStart = jvmtest::vmOutput();
}

void JvmTest::TearDown() {
    EXPECT_FALSE(env->ExceptionCheck()) << "a Java exception was left pending";
    env->ExceptionClear();
    std::string said = jvmtest::vmOutput().substr(vmOutputAtStart.size());
    EXPECT_EQ(said.find("WARNING"), std::string::npos) << said;
    EXPECT_EQ(said.find("FATAL"), std::string::npos) << said;
    EngineTest::TearDown();
}

int JvmTest::totalCalls() {
    jmethodID id = env->GetStaticMethodID(jvmtest::hostClass(), "totalCalls", "()I");
    int n = id ? env->CallStaticIntMethod(jvmtest::hostClass(), id) : -1;
    jvmtest::expectNoException("totalCalls");
    return n;
}
