// Slow work that must not hold up a frame (encoding a picture, writing it to
// a slow disk) runs on one worker thread, in the order it was posted. What a
// job wants done afterwards on the main thread (telling the host, showing the
// child it worked) it returns as a completion, which the director runs at the
// start of a frame. Without threads (a browser build) jobs run when posted
// and their completions still wait for the next frame.
#pragma once

#include <functional>

namespace engine {

class BackgroundWork {
public:
    using Completion = std::function<void()>;
    // Runs on the worker; returns the main thread's part (may be empty).
    using Job = std::function<Completion()>;

    static void post(Job job);
    // Runs the completions of finished jobs, oldest first (main thread).
    static void deliverFinished();
    // Waits for every posted job, then runs all completions (main thread):
    // the headless runner after each input, so its trace does not depend on
    // the disk's speed, and every host before the process ends.
    static void finishAll();
    // True while a job waits or runs, or a completion waits.
    static bool busy();
};

}  // namespace engine
