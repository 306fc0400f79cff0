#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/core/Utf8.h"
#include "platform/store/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;

class StoreRecoveryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("redazev-recovery-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        reset();
    }
    void TearDown() override {
        unlock();
        fs::remove_all(dir_);
    }
    void reset() {
        unlock();
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "save");
        ::chmod(dir_.c_str(), 0755);  // the unprivileged cases must reach it
        file_ = dir_ / "save" / "store.db";
        eng::log().clear();
    }
    void unlock() {
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(dir_, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            ::chmod(it->path().c_str(), 0755);
        ::chmod((dir_ / "save").c_str(), 0755);
    }

    std::vector<fs::path> asideFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(file_.parent_path()))
            if (entry.path().filename().string().find(".corrupt-") != std::string::npos) found.push_back(entry.path());
        return found;
    }

    fs::path dir_;
    fs::path file_;
};

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A store holding a little progress, closed cleanly.
void writeGoodStore(const fs::path& file) {
    eng::KeyValueStore store(file);
    store.setInt("Coin", 250);
    store.setText("Nickname", "Ana");
    store.setFloat("ExpPlayer", 0.5f);
}

bool logMentions(const std::string& part) {
    for (const auto& line : eng::log().lines())
        if (line.find(part) != std::string::npos) return true;
    return false;
}

// Runs `body` in a child process, as an unprivileged user when asked (the superuser ignores file
// permissions), and returns what it reported as wrong ("" when all was well).
std::string inChild(bool unprivileged, const std::function<std::string()>& body) {
    int ends[2];
    if (::pipe(ends) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child < 0) return "no fork";
    if (child == 0) {
        ::close(ends[0]);
        std::string problems;
        if (unprivileged && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            problems = "cannot drop privileges";
        if (problems.empty()) problems = body();
        if (!problems.empty()) {
            [[maybe_unused]] auto written = ::write(ends[1], problems.data(), problems.size());
        }
        ::_exit(0);
    }
    ::close(ends[1]);
    std::string report;
    char buffer[512];
    for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;) report.append(buffer, static_cast<size_t>(n));
    ::close(ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status)) return "the child died: " + report;
    return report;
}

// Checks made inside a child process, collected as text.
struct Checks {
    std::ostringstream problems;
    void expect(bool ok, const std::string& what) {
        if (!ok) problems << what << "; ";
    }
};

// Each case keeps the store from being written its own way. The file must stay where it is and
// as it was, the values in it must still be read when it can be read at all, and the game must go
// on, with a plain word that progress is not being saved.
TEST_F(StoreRecoveryTest, FileThatCannotBeWrittenIsKeptReadAndReported) {
    struct Case {
        const char* name;
        bool unprivileged;
        bool readable;                                   // whether the values can be read back
        std::function<fs::path(const fs::path&)> place;  // moves the good store; the path to open
        std::function<void()> during;                    // inside the child, before the open
    };
    const auto asIs = [](const fs::path& file) { return file; };
    const auto longPath = [](const fs::path& file) {
        fs::path dir = file.parent_path();
        for (int i = 0; i < 6; ++i) dir /= std::string(100, static_cast<char>('a' + i));
        fs::create_directories(dir);
        fs::rename(file, dir / "store.db");
        return dir / "store.db";
    };
    const auto readOnlyDir = [](const fs::path& file) {
        ::chmod(file.parent_path().c_str(), 0555);
        return file;
    };
    const auto unsearchableDir = [](const fs::path& file) {
        ::chmod(file.parent_path().c_str(), 0);
        return file;
    };
    const auto longName = [](const fs::path& file) { return file.parent_path() / std::string(300, 'n') / "store.db"; };
    const auto diskFull = [] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit none{0, 0};
        ::setrlimit(RLIMIT_FSIZE, &none);
    };
    const Case cases[] = {
        {"disk full", false, true, asIs, diskFull},
        {"path too long to open", false, true, longPath, {}},
        {"read-only directory", true, true, readOnlyDir, {}},
        {"directory that cannot be searched", true, false, unsearchableDir, {}},
        {"path component over 255 characters", false, false, longName, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        writeGoodStore(file_);
        const std::string goodBytes = readAll(file_);
        const fs::path target = c.place(file_);
        const std::string problems = inChild(c.unprivileged, [&] {
            if (c.during) c.during();
            Checks check;
            eng::KeyValueStore store(target);
            check.expect(!store.saving(), "claims to be saving");
            check.expect(store.notSavedCause() == eng::NotSavedCause::CannotWrite, "another cause given");
            check.expect(logMentions("will not be saved"), "no word that progress is not saved");
            if (c.readable) {
                check.expect(store.getInt("Coin") == 250, "Coin not read");
                check.expect(store.getText("Nickname") == "Ana", "Nickname not read");
            }
            store.setInt("Coin", 7);  // the game goes on in memory
            check.expect(store.getInt("Coin") == 7, "cannot play on");
            return check.problems.str();
        });
        EXPECT_EQ(problems, "");
        unlock();
        if (c.readable) {
            EXPECT_EQ(readAll(target), goodBytes);
            eng::KeyValueStore reopened(target);
            EXPECT_EQ(reopened.getInt("Coin"), 250);
        }
        EXPECT_TRUE(asideFiles().empty());
    }
}

// Another program holds the store locked past the wait: the file is read, left alone and not written.
TEST_F(StoreRecoveryTest, LockedFileIsKeptAndRead) {
    writeGoodStore(file_);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE kv SET value = value",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    {
        eng::KeyValueStore store(file_);
        EXPECT_FALSE(store.saving());
        EXPECT_NE(store.notSavedReason().find("locked"), std::string::npos) << store.notSavedReason();
        EXPECT_EQ(store.notSavedCause(), eng::NotSavedCause::CannotWrite);
        EXPECT_EQ(store.getInt("Coin"), 250);
        EXPECT_EQ(store.getText("Nickname"), "Ana");
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(asideFiles().empty());
    eng::KeyValueStore reopened(file_);
    EXPECT_TRUE(reopened.saving());
    EXPECT_EQ(reopened.getInt("Coin"), 250);
}

int64_t pragmaNumber(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr);
    sqlite3_step(s);
    const int64_t n = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    sqlite3_close(db);
    return n;
}

// Replaces `from` by `to` (same length) inside one page of the file: the first occurrence, or all.
void patchPage(const fs::path& file, int64_t page, const std::string& from, const std::string& to, bool all) {
    const int64_t size = pragmaNumber(file, "PRAGMA page_size");
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    std::string bytes(static_cast<size_t>(size), '\0');
    f.seekg((page - 1) * size);
    f.read(bytes.data(), size);
    for (size_t at = bytes.find(from); at != std::string::npos; at = all ? bytes.find(from, at + 1) : std::string::npos)
        bytes.replace(at, to.size(), to);
    f.seekp((page - 1) * size);
    f.write(bytes.data(), size);
}

// Damage that a quick check passes: the key index disagrees with the table, or the table's schema
// record lost its name (a new empty table would be made beside the old one). Both are found, and
// every value comes across into the fresh store before the file goes aside.
TEST_F(StoreRecoveryTest, DamageAQuickCheckMissesIsFoundAndTheValuesRecovered) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> spoil;
    };
    const Case cases[] = {
        {"index entry changed",
         [](const fs::path& f) {
             const int64_t root =
                 pragmaNumber(f, "SELECT rootpage FROM sqlite_schema WHERE name = 'sqlite_autoindex_kv_1'");
             patchPage(f, root, "Coin", "Coim", false);
         }},
        {"table renamed in its schema record", [](const fs::path& f) { patchPage(f, 1, "kv", "kw", true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        writeGoodStore(file_);
        c.spoil(file_);
        {
            eng::KeyValueStore store(file_);
            EXPECT_TRUE(store.saving());
            EXPECT_EQ(store.getInt("Coin"), 250);
            EXPECT_EQ(store.getText("Nickname"), "Ana");
            EXPECT_EQ(store.getFloat("ExpPlayer"), 0.5f);
            EXPECT_EQ(store.all().size(), 3u);
            store.setInt("Coin", 300);
        }
        ASSERT_EQ(eng::log().lines().size(), 1u);
        EXPECT_NE(eng::log().lines()[0].find("recovered 3 values"), std::string::npos) << eng::log().lines()[0];
        const auto aside = asideFiles();  // the file, and its log when it had one
        ASSERT_FALSE(aside.empty());
        EXPECT_EQ(pragmaNumber(aside.front().string().find("-wal") == std::string::npos ? aside.front() : aside.back(),
                               "SELECT count(*) FROM sqlite_schema"),
                  2);
        eng::KeyValueStore reopened(file_);
        EXPECT_EQ(reopened.getInt("Coin"), 300);
        EXPECT_EQ(eng::log().lines().size(), 1u);
    }
}

// Texts leave the store as valid UTF-8 whoever wrote them; a number the file cannot hold is refused
// rather than turned into 0.
TEST_F(StoreRecoveryTest, TextsAreValidUtf8AndNaNIsRefused) {
    {
        eng::KeyValueStore store(file_);
        store.setText("Nickname", "A\xff" "b");
        store.setInt("bad\xfe", 1);
        store.setFloat("ExpPlayer", 1.5f);
        store.setFloat("ExpPlayer", std::numeric_limits<float>::quiet_NaN());
        EXPECT_EQ(store.getText("Nickname"), "A\xEF\xBF\xBD" "b");
        EXPECT_EQ(store.getInt("bad\xEF\xBF\xBD"), 1);
        EXPECT_EQ(store.getFloat("ExpPlayer"), 1.5f);
        EXPECT_TRUE(logMentions("not a number"));
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
    sqlite3_exec(other, "INSERT INTO kv VALUES (CAST(x'C0AF' AS TEXT), 2, CAST(x'61ED' AS TEXT))", nullptr, nullptr,
                 nullptr);
    sqlite3_close(other);
    eng::KeyValueStore store(file_);
    for (const auto& [key, value] : store.all()) {
        EXPECT_TRUE(eng::isValidUtf8(key)) << key;
        if (auto* text = std::get_if<std::string>(&value)) {
            EXPECT_TRUE(eng::isValidUtf8(*text)) << *text;
        }
    }
}

TEST(Utf8, RepairReplacesEachBadSubpart) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "plain"},
        {"\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80", "\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"a\xff", "a\uFFFD"},
        {"\xC0\xAF", "\uFFFD\uFFFD"},                      // overlong
        {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},            // surrogate
        {"\xE2\x82", "\uFFFD"},                            // cut short: one subpart
        {"\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(eng::repairUtf8(in), out);
        EXPECT_EQ(eng::isValidUtf8(in), in == out);
    }
}

}  // namespace
