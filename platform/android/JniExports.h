// The natives the host activity declares (app.playroom.PlayroomActivity),
// all static. The host calls each of them on the game's thread (the GL
// thread), which the JVM has attached.
#pragma once

#include <jni.h>

extern "C" {

// A banner advertisement has loaded; `value` may be any string or null.
JNIEXPORT void JNICALL Java_app_playroom_PlayroomActivity_BannerAdLoaded(JNIEnv* env, jclass cls, jstring value);

// Where the unpacked assets are and where the game may write ("Image_Save.png").
JNIEXPORT void JNICALL Java_app_playroom_PlayroomActivity_nativeSetDirectories(JNIEnv* env, jclass cls,
                                                                              jstring assetDir,
                                                                              jstring writableDir);

// The surface attributes the game asks for, before the surface is made:
// red, green, blue, alpha, depth, stencil bits.
JNIEXPORT jintArray JNICALL Java_app_playroom_PlayroomActivity_nativeGLContextAttrs(JNIEnv* env, jclass cls);

// The surface has its size in pixels: the first time the game launches,
// later the view only learns the new size.
JNIEXPORT void JNICALL Java_app_playroom_PlayroomActivity_nativeSurfaceChanged(JNIEnv* env, jclass cls,
                                                                              jint width, jint height);

// One frame of `seconds`.
JNIEXPORT void JNICALL Java_app_playroom_PlayroomActivity_nativeDrawFrame(JNIEnv* env, jclass cls,
                                                                         jfloat seconds);

// A finger: phase 0 down, 1 move, 2 up, 3 cancel; x, y in surface pixels from the top left.
JNIEXPORT void JNICALL Java_app_playroom_PlayroomActivity_nativeTouch(JNIEnv* env, jclass cls, jint phase,
                                                                     jint finger, jfloat x, jfloat y);

// The app goes to the background / comes back.
JNIEXPORT void JNICALL Java_app_playroom_PlayroomActivity_nativeOnPause(JNIEnv* env, jclass cls);
JNIEXPORT void JNICALL Java_app_playroom_PlayroomActivity_nativeOnResume(JNIEnv* env, jclass cls);

// The device's back key, pressed and released.
JNIEXPORT void JNICALL Java_app_playroom_PlayroomActivity_nativeOnBackPressed(JNIEnv* env, jclass cls);

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved);
JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* vm, void* reserved);
}
