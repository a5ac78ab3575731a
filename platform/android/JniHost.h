// The host services over JNI. Every call asks the cached Java VM for the
// calling thread's JNIEnv, looks the host activity's static "()V" method up
// by name and calls it; nothing is kept between calls but the VM itself.
#pragma once

#include <jni.h>

#include <string>

#include "app/Host.h"

namespace playroom::android {

// The activity the game lives in, in JNI's slash form.
inline constexpr const char* kHostActivityClass = "app/playroom/PlayroomActivity";

// The process's Java VM, cached when the library is loaded (null before, and
// after it is unloaded).
void cacheJavaVM(JavaVM* vm);
JavaVM* cachedJavaVM();

// The JNIEnv of the calling thread, or null when there is no VM or the thread
// is not attached to it.
JNIEnv* attachedEnv();

class JniHost : public Host {
public:
    explicit JniHost(std::string hostClass = kHostActivityClass) : hostClass_(std::move(hostClass)) {}
    // True when the host class has the static method and it was called;
    // false, with no Java exception left pending, otherwise.
    bool callStaticVoid(const std::string& method) override;
    const std::string& hostClass() const { return hostClass_; }

private:
    std::string hostClass_;
};

}  // namespace playroom::android
