#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace apptest {

struct RunResult {
    int code = -1;
    std::string output;  // stdout and stderr together
};

inline RunResult runCommand(const std::string& cmd) {
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) r.output.append(buf, n);
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Runs the game binary with arguments (already quoted for the shell).
inline RunResult runRedazev(const std::string& args) {
    return runCommand(std::string(REDAZEV_BINARY) + " " + args + " 2>&1");
}

// The same, started through `prefix` (an `env ...` that changes the environment, say).
inline RunResult runRedazevIn(const std::string& prefix, const std::string& args) {
    return runCommand(prefix + " " + std::string(REDAZEV_BINARY) + " " + args + " 2>&1");
}

// Only what the binary writes to stdout.
inline RunResult runRedazevStdout(const std::string& args) {
    return runCommand(std::string(REDAZEV_BINARY) + " " + args + " 2>/dev/null");
}

inline std::string readFile(const std::filesystem::path& f) {
    std::ifstream in(f, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A fresh directory under the system temp dir for one test.
inline std::filesystem::path freshDir(const std::string& name) {
    auto d =
        std::filesystem::temp_directory_path() / ("redazev-test-" + name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d;
}

// Removes a test's directory when the test ends, passed or failed: some hold a copy of the game and its
// assets (hundreds of megabytes a run).
struct RemovedAtEnd {
    std::filesystem::path dir;
    ~RemovedAtEnd() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

inline void writeFile(const std::filesystem::path& f, const std::string& text) {
    std::ofstream(f) << text;
}

}  // namespace apptest
