/*
 * Turns sound requests into trace lines and passes them to the installed backend, if there is one.
 * Effect calls are traced before the backend is looked up, so the trace reads the same with or
 * without sound; music calls and preloading leave no trace line.
 */
#include "engine/Audio.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {

namespace {
// Returns a reference to the pointer itself, which is what lets setBackend assign through it.
AudioBackend*& backendRef() {
    static AudioBackend* b = nullptr;
    return b;
}
int& lastId() {
    static int id = 0;
    return id;
}
}  // namespace

void Audio::setBackend(AudioBackend* b) { backendRef() = b; }
AudioBackend* Audio::backend() { return backendRef(); }

int Audio::playEffect(const std::string& file) {
    // Ids start at 1, and a broken file still uses one up, so the caller gets a fresh id either
    // way.
    int id = ++lastId();
    trace("sound", "play " + file + " #" + std::to_string(id));
    std::string why;
    if (!FileUtils::checkFile(FileUtils::assetPath(file), FileKind::Sound, &why)) {
        FileUtils::reportBrokenAsset(file, why.c_str());
        return id;
    }
    if (auto* b = backendRef()) b->play(id, FileUtils::assetPath(file));
    return id;
}

void Audio::stopEffect(int id) {
    trace("sound", "stop #" + std::to_string(id));
    if (auto* b = backendRef()) b->stop(id);
}

void Audio::stopAllEffects() {
    trace("sound", "stopall");
    if (auto* b = backendRef()) b->stopAll();
}

void Audio::pauseAllEffects() {
    trace("sound", "pauseall");
    if (auto* b = backendRef()) b->pauseAll();
}

void Audio::resumeAllEffects() {
    trace("sound", "resumeall");
    if (auto* b = backendRef()) b->resumeAll();
}

void Audio::pauseBackgroundMusic() {
    if (auto* b = backendRef()) b->pauseMusic();
}

void Audio::resumeBackgroundMusic() {
    if (auto* b = backendRef()) b->resumeMusic();
}

void Audio::preloadEffect(const std::string& file) {
    if (auto* b = backendRef())
        if (FileUtils::assetExists(file)) b->preload(FileUtils::assetPath(file));
}

}  // namespace engine
