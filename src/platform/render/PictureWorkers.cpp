/*
 * Runs posted jobs on a fixed set of threads that take them in order from one queue; mutex_ guards
 * both the queue and stopping_.
 */
#include "platform/render/PictureWorkers.h"

namespace eng {

PictureWorkers::PictureWorkers(unsigned threads) {
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
    for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { run(); });
#else
    (void)threads;
#endif
}

PictureWorkers::~PictureWorkers() {
    {
        // Setting stopping_ under the lock keeps a thread that has just tested the condition, but
        // is not yet asleep, from missing the wake-up.
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
}

void PictureWorkers::post(std::function<void()> job) {
    if (!threaded()) {
        job();
        return;
    }
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void PictureWorkers::run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // The lock is released by now, so other threads can take jobs meanwhile and a job may
        // itself call post().
        job();
    }
}

}  // namespace eng
