/*
 * Decodes queued pictures on one worker thread and keeps each result until it is taken. The mutex
 * guards the map, the queue and the running flag; the condition variable signals both a finished
 * picture and the worker's end. A name enters the map before it is decoded, which tells a taker to
 * wait instead of reading the file itself.
 */
#include "engine/Prefetch.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "engine/Texture.h"

namespace engine {

namespace {

struct Decoded {
    bool done = false, ok = false;
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
};

struct Prefetcher {
    std::mutex mutex;
    std::condition_variable changed;
    std::map<std::string, Decoded> pictures;
    std::vector<std::string> waiting;
    std::thread worker;
    bool running = false;

    void work() {
        std::unique_lock<std::mutex> lock(mutex);
        while (!waiting.empty()) {
            std::string name = waiting.front();
            waiting.erase(waiting.begin());
            // Reading and decoding run unlocked, so other threads can queue or take pictures
            // meanwhile.
            lock.unlock();
            Decoded d;
            // From the set the window draws; read bounded, decoded within the pixel budget;
            // the texture checks the size it gets.
            auto f = TextureCache::choosePictureFile(name);
            d.ok = f.bytes && TextureCache::decode(*f.bytes, d.w, d.h, d.rgba);
            // Set on failure too, or a taker would wait forever.
            d.done = true;
            lock.lock();
            auto it = pictures.find(name);
            if (it != pictures.end()) it->second = std::move(d);
            changed.notify_all();
        }
        // Cleared under the same lock that saw the queue empty, so no name can be added to a
        // worker that is about to leave.
        running = false;
        changed.notify_all();
    }
};

Prefetcher& prefetcher() {
    static Prefetcher p;
    return p;
}

}  // namespace

void prefetchPictures(std::vector<std::string> names) {
    Prefetcher& p = prefetcher();
    std::unique_lock<std::mutex> lock(p.mutex);
    // A name already in the map is not queued twice; once taken, it can be queued again.
    for (auto& n : names)
        if (p.pictures.emplace(n, Decoded{}).second) p.waiting.push_back(std::move(n));
    if (p.running || p.waiting.empty()) return;
    // Assigning to a std::thread that is still joinable would terminate the program.
    if (p.worker.joinable()) p.worker.join();  // finished: its loop has ended
    p.running = true;
    p.worker = std::thread([&p] { p.work(); });
}

bool takePrefetchedPicture(const std::string& name, int& w, int& h, std::vector<uint8_t>& rgba) {
    Prefetcher& p = prefetcher();
    std::unique_lock<std::mutex> lock(p.mutex);
    auto it = p.pictures.find(name);
    if (it == p.pictures.end()) return false;
    p.changed.wait(lock, [&] { return it->second.done; });
    bool ok = it->second.ok;
    if (ok) {
        w = it->second.w;
        h = it->second.h;
        rgba = std::move(it->second.rgba);
    }
    p.pictures.erase(it);
    return ok;
}

void stopPrefetching() {
    Prefetcher& p = prefetcher();
    std::unique_lock<std::mutex> lock(p.mutex);
    // With the queue emptied, the worker stops after the picture in hand.
    p.waiting.clear();
    p.changed.wait(lock, [&] { return !p.running; });
    lock.unlock();
    if (p.worker.joinable()) p.worker.join();
    lock.lock();
    p.pictures.clear();
}

}  // namespace engine
