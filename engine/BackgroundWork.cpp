/*
 * Passes jobs to one worker thread and brings their completions back through a second queue. A
 * single mutex guards both queues and the running count, but jobs and completions are called with
 * it released, so either may post more work. post starts the thread on first use, deliverFinished
 * empties the completion queue, and finishAll alternates waiting and delivering until both are
 * dry. Without threads, post runs the job itself and only the completion queue is used.
 */
#include "engine/BackgroundWork.h"

#include <deque>
#include <mutex>
#include <utility>

#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
#define PLAYROOM_WORKER_THREAD 1
#include <condition_variable>
#include <thread>
#endif

namespace engine {

namespace {

struct Worker {
    std::mutex m;
    std::deque<BackgroundWork::Job> jobs;
    std::deque<BackgroundWork::Completion> done;
    int running = 0;  // jobs taken off the queue and not finished
#ifdef PLAYROOM_WORKER_THREAD
    std::condition_variable wake, idle;
    std::thread thread;
    bool stopping = false;

    void loop() {
        std::unique_lock<std::mutex> lock(m);
        for (;;) {
            wake.wait(lock, [&] { return stopping || !jobs.empty(); });
            if (jobs.empty()) return;  // stopping, and nothing left to write
            BackgroundWork::Job job = std::move(jobs.front());
            jobs.pop_front();
            ++running;
            // The job runs unlocked so that posting and delivery never wait for it; running
            // accounts for it while it is in neither queue.
            lock.unlock();
            BackgroundWork::Completion c = job();
            // Destroys the job's captures before running drops, so finishAll cannot return while
            // they are still alive.
            job = nullptr;
            lock.lock();
            if (c) done.push_back(std::move(c));
            --running;
            if (jobs.empty() && running == 0) idle.notify_all();
        }
    }

    ~Worker() {
        {
            // Set under the mutex, or the worker could test its condition, miss the change and
            // then sleep through the notification.
            std::lock_guard<std::mutex> lock(m);
            stopping = true;
        }
        wake.notify_all();
        // Whatever is still queued is written before the process goes.
        if (thread.joinable()) thread.join();
    }
#endif
};

Worker& worker() {
    static Worker w;
    return w;
}

}  // namespace

void BackgroundWork::post(Job job) {
    if (!job) return;
    Worker& w = worker();
#ifdef PLAYROOM_WORKER_THREAD
    {
        std::lock_guard<std::mutex> lock(w.m);
        w.jobs.push_back(std::move(job));
        if (!w.thread.joinable()) w.thread = std::thread([&w] { w.loop(); });
    }
    w.wake.notify_one();
#else
    Completion c = job();
    std::lock_guard<std::mutex> lock(w.m);
    if (c) w.done.push_back(std::move(c));
#endif
}

void BackgroundWork::deliverFinished() {
    Worker& w = worker();
    std::deque<Completion> ready;
    {
        std::lock_guard<std::mutex> lock(w.m);
        // Taking the whole queue at once lets the completions run unlocked; one that called post
        // with the mutex held would deadlock.
        ready.swap(w.done);
    }
    // A completion may post more work; that work's completion comes later.
    for (Completion& c : ready) c();
}

void BackgroundWork::finishAll() {
    Worker& w = worker();
    // A completion may post more work (the host's copy after the snapshot).
    for (;;) {
#ifdef PLAYROOM_WORKER_THREAD
        {
            std::unique_lock<std::mutex> lock(w.m);
            w.idle.wait(lock, [&] { return w.jobs.empty() && w.running == 0; });
            if (w.done.empty()) return;
        }
#else
        {
            std::lock_guard<std::mutex> lock(w.m);
            if (w.done.empty()) return;
        }
#endif
        deliverFinished();
    }
}

bool BackgroundWork::busy() {
    Worker& w = worker();
    std::lock_guard<std::mutex> lock(w.m);
    return !w.jobs.empty() || w.running > 0 || !w.done.empty();
}

}  // namespace engine
