#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace eng {

// A few background threads that load pictures (read, decode, rasterise, resize) so that no frame waits
// for one. A build without threads (the browser's) has none: threaded() is false and the caller does the
// work itself. Jobs still queued when it is destroyed are dropped; the one running is finished first.
class PictureWorkers {
  public:
    explicit PictureWorkers(unsigned threads);
    ~PictureWorkers();
    PictureWorkers(const PictureWorkers&) = delete;
    PictureWorkers& operator=(const PictureWorkers&) = delete;

    bool threaded() const { return !threads_.empty(); }
    void post(std::function<void()> job);

  private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace eng
