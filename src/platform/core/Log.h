#pragma once

#include <string>
#include <vector>

namespace eng {

// Collects the game's debug lines so tests and the state dump can read them back.
class Log {
  public:
    void write(std::string line);
    // A problem the player should hear about (progress not saved, content missing): also printed to
    // stderr when the log does not echo already.
    void warn(std::string line);
    const std::vector<std::string>& lines() const { return lines_; }
    void clear() { lines_.clear(); }

    // Also print each line to stderr (useful when running the game by hand).
    void setEcho(bool on) { echo_ = on; }
    bool echo() const { return echo_; }

  private:
    std::vector<std::string> lines_;
    bool echo_ = false;
};

// The process-wide log service.
Log& log();

}  // namespace eng
