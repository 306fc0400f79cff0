/*
 * Stores each line and echoes it to stderr on request; warn prints only when echo is off, so a
 * warning appears there once.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <utility>

namespace eng {

void Log::write(std::string line) {
    if (echo_) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    lines_.push_back(std::move(line));
}

void Log::warn(std::string line) {
    if (!echo_) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    write(std::move(line));
}

Log& log() {
    static Log instance;
    return instance;
}

}  // namespace eng
