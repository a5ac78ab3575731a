// Sound effects. play() returns an id that is never reused while the process
// lives; effects overlap. Every call is traced; a backend (if any) makes sound.
#pragma once

#include <string>

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void preload(const std::string& path) = 0;
    virtual void play(int id, const std::string& path) = 0;
    virtual void stop(int id) = 0;
    virtual void stopAll() = 0;
    virtual void pauseAll() = 0;
    virtual void resumeAll() = 0;
    virtual void pauseMusic() {}
    virtual void resumeMusic() {}
};

class Audio {
public:
    static int playEffect(const std::string& file);
    static void stopEffect(int id);
    static void stopAllEffects();
    static void pauseAllEffects();
    static void resumeAllEffects();
    static void pauseBackgroundMusic();
    static void resumeBackgroundMusic();
    static void preloadEffect(const std::string& file);
    static void setBackend(AudioBackend* b);
    static AudioBackend* backend();
};

}  // namespace engine
