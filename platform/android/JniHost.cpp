#include "platform/android/JniHost.h"

#include <atomic>

#include "engine/Log.h"

namespace playroom::android {

namespace {
std::atomic<JavaVM*>& vmRef() {
    static std::atomic<JavaVM*> vm{nullptr};
    return vm;
}
}  // namespace

void cacheJavaVM(JavaVM* vm) { vmRef() = vm; }
JavaVM* cachedJavaVM() { return vmRef(); }

JNIEnv* attachedEnv() {
    JavaVM* vm = cachedJavaVM();
    if (!vm) return nullptr;
    void* env = nullptr;
    // A thread the VM does not know gets no env: attaching it here would leave
    // it attached for good, and its class lookups could not see the app's
    // classes anyway.
    if (vm->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK) return nullptr;
    return static_cast<JNIEnv*>(env);
}

bool JniHost::callStaticVoid(const std::string& method) {
    JNIEnv* env = attachedEnv();
    if (!env) return false;
    jclass cls = env->FindClass(hostClass_.c_str());
    if (!cls) {
        env->ExceptionClear();  // NoClassDefFoundError
        return false;
    }
    jmethodID id = env->GetStaticMethodID(cls, method.c_str(), "()V");
    if (!id) {
        env->ExceptionClear();  // NoSuchMethodError: this host lacks the service
        env->DeleteLocalRef(cls);
        return false;
    }
    env->CallStaticVoidMethod(cls, id);
    engine::trace("host", method);
    if (env->ExceptionCheck()) {
        // The host's own failure stays on its side; a pending exception would
        // break the next JNI call of this thread. Describe prints it (logcat
        // on a device) and clears it.
        env->ExceptionDescribe();
        env->ExceptionClear();
        engine::log("host method %s failed", method.c_str());
    }
    env->DeleteLocalRef(cls);
    return true;
}

}  // namespace playroom::android
