#pragma once

#include <filesystem>

namespace eng {

// One game per save: an advisory lock (flock) on a file beside the store, held for as long as this
// object lives. The system lets go of it when the process ends, however it ends, so a lock left by
// a killed copy never blocks the next start. Trying never waits.
class SaveLock {
  public:
    enum class State {
        Held,         // this process holds the save
        Taken,        // another running process holds it
        Unavailable,  // the lock file cannot be made (the folder cannot be written): nothing to say
    };

    explicit SaveLock(const std::filesystem::path& lockFile);
    ~SaveLock();
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    State state() const { return state_; }

  private:
    int fd_ = -1;
    State state_ = State::Unavailable;
};

}  // namespace eng
