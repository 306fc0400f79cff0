/*
 * Exercises the key-value store against real files: typed round trips, moves, damaged files,
 * killed processes and a commit blocked by another connection. The fixture gives each test its own
 * directory, and most tests close a store by ending its scope, then open the file again to see
 * what was really kept. Kills happen in forked children, so the parent can inspect the file
 * afterwards. Where a file is spoiled, the tests also look at the copies set aside and at the
 * shared log, which is cleared before each test.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/store/KeyValueStore.h"
#include "platform/core/Log.h"

namespace {

namespace fs = std::filesystem;

class KeyValueStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name keep runs that happen side by side out of each other's
        // files.
        dir_ = fs::temp_directory_path() / ("redazev-store-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        file_ = dir_ / "save" / "store.db";  // parent folder does not exist yet
        eng::log().clear();
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::vector<fs::path> asideFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(file_.parent_path())) {
            if (entry.path().filename().string().find(".corrupt-") != std::string::npos) {
                found.push_back(entry.path());
            }
        }
        // The directory is listed in no fixed order. Sorting puts a file ahead of its "-wal"
        // companion, because a name sorts before a longer one that starts with it.
        std::sort(found.begin(), found.end());
        return found;
    }

    static std::string readAll(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static void writeAll(const fs::path& file, const std::string& bytes) {
        fs::create_directories(file.parent_path());
        // The unnamed stream closes at the end of the statement, so the bytes are written out
        // before a store opens the file.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }

    fs::path dir_;
    fs::path file_;
};

TEST_F(KeyValueStoreTest, RoundTripsEveryTypeAndKeepsThemAcrossReopen) {
    {
        eng::KeyValueStore store(file_);
        EXPECT_EQ(store.path(), file_);
        EXPECT_FALSE(store.has("Coin"));
        EXPECT_FALSE(store.get("Coin").has_value());
        store.setInt("Coin", 100);
        store.setInt("Min", INT32_MIN);
        store.setFloat("ExpPlayer", 0.1f);
        store.setText("Nickname", "Pl\xC3\xA4yer \0x");  // UTF-8; the embedded NUL ends the literal
        store.setText("Empty", "");
        store.setInt("Coin", 250);  // overwrite
        EXPECT_TRUE(store.has("Coin"));
        EXPECT_TRUE(store.has("Empty"));
    }
    eng::KeyValueStore store(file_);
    EXPECT_EQ(store.getInt("Coin"), 250);
    EXPECT_EQ(store.getInt("Min"), INT32_MIN);
    EXPECT_EQ(store.getFloat("ExpPlayer"), 0.1f);
    EXPECT_EQ(store.getText("Nickname"), "Pl\xC3\xA4yer ");
    // Compares the stored value itself, since `getText` could not tell an empty text from a
    // missing key by its default.
    EXPECT_EQ(store.get("Empty"), eng::StoredValue{std::string()});
    EXPECT_TRUE(eng::log().lines().empty());

    const auto entries = store.all();
    ASSERT_EQ(entries.size(), 5u);
    // Six sets but five keys, because "Coin" was written twice; the entries are expected in key
    // order, not in the order they were set.
    const std::vector<std::string> keys = {"Coin", "Empty", "ExpPlayer", "Min", "Nickname"};
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(entries[i].first, keys[i]);
    EXPECT_EQ(entries[0].second, eng::StoredValue{int32_t{250}});
}

TEST_F(KeyValueStoreTest, TypeMismatchOrMissingKeyGivesFallback) {
    eng::KeyValueStore store(file_);
    store.setInt("i", 5);
    store.setFloat("f", 2.5f);
    store.setText("t", "7");
    EXPECT_EQ(store.getInt("f", -1), -1);
    // The text "7" is not converted to a number: a getter of another type gives the fallback.
    EXPECT_EQ(store.getInt("t", -1), -1);
    EXPECT_EQ(store.getFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(store.getText("i", "none"), "none");
    EXPECT_EQ(store.getInt("missing", 9), 9);
    // Writing a key with another type replaces the old value and type.
    store.setText("i", "five");
    EXPECT_EQ(store.getInt("i", -1), -1);
    EXPECT_EQ(store.getText("i"), "five");
}

TEST_F(KeyValueStoreTest, EraseAllEmptiesTheStore) {
    eng::KeyValueStore store(file_);
    store.setInt("a", 1);
    store.setText("b", "x");
    store.eraseAll();
    EXPECT_FALSE(store.has("a"));
    EXPECT_TRUE(store.all().empty());
    store.setInt("a", 2);  // still usable
    EXPECT_EQ(store.getInt("a"), 2);
}

TEST_F(KeyValueStoreTest, KeysAreDataNotSql) {
    const std::string hostile[] = {"it's", "a\"b", "x'; DROP TABLE kv; --", "; DELETE FROM kv;", "?1", "%_"};
    {
        eng::KeyValueStore store(file_);
        store.setInt("keep", 1);
        // Each key gets its own number, "?1" for example 14, so keys that were confused with one
        // another would show up as wrong values.
        for (size_t i = 0; i < std::size(hostile); ++i)
            store.setInt(hostile[i], static_cast<int32_t>(i) + 10);
        store.setText("text", "'); DROP TABLE kv; --");
    }
    eng::KeyValueStore store(file_);
    EXPECT_EQ(store.getInt("keep"), 1);
    for (size_t i = 0; i < std::size(hostile); ++i)
        EXPECT_EQ(store.getInt(hostile[i]), static_cast<int>(i) + 10);
    EXPECT_EQ(store.getText("text"), "'); DROP TABLE kv; --");
    EXPECT_FALSE(store.has("%"));  // no pattern matching
    // Six awkward keys plus "keep" and "text" make eight.
    EXPECT_EQ(store.all().size(), std::size(hostile) + 2);
}

TEST_F(KeyValueStoreTest, MovedStoreKeepsWorking) {
    eng::KeyValueStore first(file_);
    first.setInt("a", 1);
    eng::KeyValueStore second(std::move(first));
    second.setInt("b", 2);
    // Opened on a file of its own, so the assignment has to replace a live store, and the path
    // must follow the one moved in.
    eng::KeyValueStore third(dir_ / "other.db");
    third = std::move(second);
    EXPECT_EQ(third.getInt("a") + third.getInt("b"), 3);
    EXPECT_EQ(third.path(), file_);
}

TEST_F(KeyValueStoreTest, ValueSurvivesKillRightAfterSet) {
    {
        // Closed before the fork, because an SQLite connection must not be carried into a child
        // process; the child opens its own.
        eng::KeyValueStore store(file_);
        store.setInt("Coin", 1);
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        eng::KeyValueStore store(file_);
        store.setInt("Coin", 777);
        store.setText("Nickname", "Killed");
        store.setFloat("ExpPlayer", 0.75f);
        ::raise(SIGKILL);
        ::_exit(3);  // not reached
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A normal exit, such as the `_exit(3)` after the signal, fails here, so the values below
    // really come from a killed process.
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    eng::KeyValueStore store(file_);
    EXPECT_EQ(store.getInt("Coin"), 777);
    EXPECT_EQ(store.getText("Nickname"), "Killed");
    EXPECT_EQ(store.getFloat("ExpPlayer"), 0.75f);
    EXPECT_TRUE(asideFiles().empty());
}

// Each case spoils the file its own way; all of them must be moved aside and replaced.
TEST_F(KeyValueStoreTest, UnreadableFileIsMovedAsideAndReplaced) {
    const auto garbage = [](const fs::path& file) {
        std::string bytes;
        // The same bytes on each run: 7, 138, 18 and so on, which do not begin like an SQLite
        // file.
        for (int i = 0; i < 8192; ++i) bytes.push_back(static_cast<char>((i * 131 + 7) % 251));
        writeAll(file, bytes);
    };
    const auto truncatedTo = [](double fraction) {
        return [fraction](const fs::path& file) {
            {
                eng::KeyValueStore store(file);
                for (int i = 0; i < 2000; ++i) store.setText("key" + std::to_string(i), std::string(40, 'v'));
            }
            // The store above is already closed, so the file is cut with no connection open on it.
            fs::resize_file(file,
                            static_cast<uintmax_t>(static_cast<double>(fs::file_size(file)) * fraction));
        };
    };
    const auto wrongSchema = [](const fs::path& file) {
        fs::create_directories(file.parent_path());
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        // A sound database whose `kv` table has other columns, so the file opens and it is the
        // layout that must be rejected.
        ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE kv (name TEXT, amount REAL)", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    };
    const auto textFile = [](const fs::path& file) { writeAll(file, "Coin=100\nNickname=Player\n"); };

    struct Case {
        const char* name;
        std::function<void(const fs::path&)> spoil;
    };
    // The fraction 50/200000 cuts a 200,000-byte file to 50 bytes, inside SQLite's 100-byte
    // header.
    const Case cases[] = {
        {"garbage", garbage},
        {"truncated to half", truncatedTo(0.5)},
        {"truncated inside the header", truncatedTo(50.0 / 200000.0)},
        {"wrong table layout", wrongSchema},
        {"text file", textFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // `SetUp` runs once per test, not per case, so each case clears the directory and the log
        // itself.
        fs::remove_all(dir_);
        eng::log().clear();
        c.spoil(file_);
        const std::string badBytes = readAll(file_);
        // Written after the bad bytes are read. A log left beside the fresh database would belong
        // to the wrong file, so it has to go aside too. The `+=` appends to a copy of the path and
        // leaves `file_` as it is.
        writeAll(fs::path(file_) += "-wal", "stale log");

        {
            eng::KeyValueStore store(file_);
            // Whatever could still be read came across unchanged; nothing else did.
            for (const auto& [key, value] : store.all()) {
                EXPECT_EQ(key.rfind("key", 0), 0u) << key;
                EXPECT_EQ(value, eng::StoredValue{std::string(40, 'v')}) << key;
            }
            if (std::string(c.name) == "truncated to half") {
                // Half the file should still give up more than a quarter of its 2000 values, so
                // recovery cannot pass by returning an empty store.
                EXPECT_GT(store.all().size(), 500u);
            }
            store.setInt("Coin", 42);
            EXPECT_EQ(store.getInt("Coin"), 42);
        }
        const auto aside = asideFiles();
        ASSERT_EQ(aside.size(), 2u);  // the file and its log
        // Recovery may read the damaged file but must not alter it.
        EXPECT_EQ(readAll(aside[0]), badBytes);
        EXPECT_EQ(aside[1].string(), aside[0].string() + "-wal");
        ASSERT_EQ(eng::log().lines().size(), 1u);
        EXPECT_NE(eng::log().lines()[0].find(aside[0].string()), std::string::npos) << eng::log().lines()[0];

        eng::KeyValueStore reopened(file_);
        EXPECT_EQ(reopened.getInt("Coin"), 42);
        // Still one line: opening the replacement finds nothing to report.
        EXPECT_EQ(eng::log().lines().size(), 1u);
    }
}

TEST_F(KeyValueStoreTest, AsideNamesDoNotCollide) {
    for (int i = 0; i < 3; ++i) {
        // Overwrites the good store left by the previous round, so each of the three rounds sets a
        // file aside in quick succession.
        writeAll(file_, std::string(4096, static_cast<char>('a' + i)));
        eng::KeyValueStore store(file_);
    }
    EXPECT_EQ(asideFiles().size(), 3u);
}

// Runs `work` in a child that is killed with SIGKILL (by `work` itself, or when it returns).
void killedChild(const std::function<void()>& work) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // If `work` returns, its local stores and transactions have been destroyed before the
        // kill; if it raises the signal itself, no destructor runs.
        work();
        ::raise(SIGKILL);
        ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Also catches a child that left through `_exit`, which is how `work` reports a failed check
    // of its own.
    ASSERT_TRUE(WIFSIGNALED(status));
}

// A transaction killed before its end leaves none of its sets; one that ended leaves all of them;
// inner scopes only join the outer one, so a kill after an inner scope ends still loses everything.
TEST_F(KeyValueStoreTest, TransactionIsAllOrNothingAcrossAKill) {
    {
        eng::KeyValueStore store(file_);
        store.setInt("Coin", 100);
        store.setInt("Diamond", 5);
    }
    killedChild([&] {
        eng::KeyValueStore store(file_);
        // The transaction lasts as long as this object lives.
        auto outer = store.transaction();
        store.setInt("Coin", 600);
        {
            auto inner = store.transaction();
            store.setInt("Diamond", 0);
        }
        // A failed gtest check in the child would stay in the child's memory, so the exit code
        // carries the result to the parent.
        if (store.getInt("Diamond") != 0) ::_exit(4);  // the open transaction reads its own sets
        ::raise(SIGKILL);                              // while it is still open
    });
    {
        eng::KeyValueStore store(file_);
        EXPECT_EQ(store.getInt("Coin"), 100);
        EXPECT_EQ(store.getInt("Diamond"), 5);
    }
    killedChild([&] {
        eng::KeyValueStore store(file_);
        {
            // Ends at the inner brace, so both sets are committed before the store closes and the
            // process is killed.
            auto whole = store.transaction();
            store.setInt("Coin", 600);
            store.setInt("Diamond", 0);
        }
    });
    eng::KeyValueStore store(file_);
    EXPECT_EQ(store.getInt("Coin"), 600);
    EXPECT_EQ(store.getInt("Diamond"), 0);
    EXPECT_TRUE(store.saving());
}

// A commit the file refuses (another connection holds the write lock) switches the session to
// memory with every set kept, and later writes neither wait nor touch the file.
TEST_F(KeyValueStoreTest, FailedCommitKeepsTheSetsInMemoryAndStopsWaiting) {
    sqlite3* other = nullptr;
    {
        eng::KeyValueStore store(file_);
        store.setInt("Coin", 100);
        store.setText("Nickname", "Ana");
        ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
        // `BEGIN IMMEDIATE` takes the write lock at once, and with no commit here the lock is held
        // until the rollback further down.
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; INSERT OR REPLACE INTO kv VALUES ('x', 0, 1)",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        {
            // The commit is attempted when this leaves scope, so its failure is seen through
            // `saving()` afterwards.
            auto whole = store.transaction();
            store.setInt("Coin", 40);
            store.setInt("isOpenedSkins3", 1);
        }
        EXPECT_FALSE(store.saving());
        EXPECT_EQ(store.notSavedCause(), eng::NotSavedCause::CannotWrite);
        EXPECT_EQ(store.getInt("Coin"), 40);
        EXPECT_EQ(store.getInt("isOpenedSkins3"), 1);
        EXPECT_EQ(store.getText("Nickname"), "Ana");
        const auto started = std::chrono::steady_clock::now();
        for (int i = 0; i < 5; ++i) store.setInt("Coin", i);
        // The limit covers all five writes together, about 100 ms each, so waiting for the held
        // lock on each one would soon exceed it.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(500));
        EXPECT_EQ(store.getInt("Coin"), 4);
    }
    // The store is closed by now; the rollback drops the row 'x' and frees the lock for the
    // reopening.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    eng::KeyValueStore reopened(file_);
    // Neither 40 from the refused commit nor 4 from the later writes reached the file.
    EXPECT_EQ(reopened.getInt("Coin"), 100);
}

}  // namespace
