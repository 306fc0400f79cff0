#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class SaveLock;

using StoredValue = std::variant<int32_t, float, std::string>;

// Why progress is not being kept, as a code a caller can put in its own words; `notSavedReason()`
// gives the same in English with the system's own detail, for the log.
enum class NotSavedCause {
    None,              // every set reaches the file
    OtherCopy,         // another running copy of the game holds this save
    CannotWrite,       // the file or its folder cannot be opened for writing
    WriteFailed,       // a write failed during the session
    Damaged,           // the file is damaged and a fresh one could not take its place
    NoLastingStorage,  // the file is written but will not outlast the session
};

// The persistent key-value store: one SQLite file of typed values (32-bit int, 32-bit float,
// text). Every set is committed before it returns, so a crash or a kill of the game loses
// nothing already written; the log is folded into the file in the background, so a write never
// waits for that.
//
// Opening never throws progress away:
// - a file whose content is damaged is kept aside with a timestamp, after every value that can
//   still be read from it has been copied into the fresh store;
// - while another running copy of the game holds the save (a lock file beside it), the values are
//   read and kept in memory, and nothing is written over that copy's progress;
// - a file that cannot be opened for any other reason (locked, disk full, read-only, a path the
//   system refuses) stays where it is: the values are read from it where possible, the game plays
//   on with them in memory, and `notSavedReason()` says why progress is not being kept.
// Texts going in and coming out are valid UTF-8.
class KeyValueStore {
  public:
    explicit KeyValueStore(std::filesystem::path file);
    ~KeyValueStore();

    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;
    KeyValueStore(KeyValueStore&&) noexcept;
    KeyValueStore& operator=(KeyValueStore&&) noexcept;

    bool has(std::string_view key) const;
    std::optional<StoredValue> get(std::string_view key) const;

    // A missing key, or a key holding another type, gives the fallback.
    int32_t getInt(std::string_view key, int32_t fallback = 0) const;
    float getFloat(std::string_view key, float fallback = 0.0f) const;
    std::string getText(std::string_view key, std::string fallback = "") const;

    void setInt(std::string_view key, int32_t value);
    void setFloat(std::string_view key, float value);  // NaN is refused: the file cannot hold it
    void setText(std::string_view key, std::string_view value);
    void eraseAll();

    // Makes the sets done while it lives one commit: after a kill the file holds all of them or none.
    // Scopes nest; an inner one joins the outer, and the outermost commits when it ends. A scope
    // left by an exception drops its sets from the file (they stay in the game's memory as they were).
    class Transaction {
      public:
        explicit Transaction(KeyValueStore& store);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

      private:
        KeyValueStore& store_;
        int exceptions_;
    };
    [[nodiscard]] Transaction transaction() { return Transaction(*this); }

    // Every entry, sorted by key.
    std::vector<std::pair<std::string, StoredValue>> all() const;

    std::filesystem::path path() const { return path_; }

    // Empty while every set reaches the file; otherwise, in plain words, why progress is not saved.
    const std::string& notSavedReason() const { return notSaved_; }
    NotSavedCause notSavedCause() const { return cause_; }
    bool saving() const { return notSaved_.empty(); }

    // Folds the write-ahead log into the file now (the background does it on its own).
    void checkpoint();

    // Called after every commit that reached the file (one call for a transaction of several keys);
    // the browser copies the file into the page's lasting storage from there.
    void setOnCommitted(std::function<void()> callback);
    // The file is written but will not outlast the session (a browser that keeps no storage for the
    // page): progress is reported as not saved, once.
    void markNotSaved(NotSavedCause cause, const std::string& reason);

    struct Checkpointer;  // background folding of the log into the file

  private:
    struct DatabaseCloser {
        void operator()(sqlite3* db) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    // Statements are declared after the database so they are finalized before it closes.
    struct Statements {
        Statement has;
        Statement get;
        Statement set;
        Statement eraseAll;
        Statement all;
    };

    enum class Verdict { Usable, Damaged, Unavailable };
    struct Opening {
        Verdict verdict = Verdict::Usable;
        std::string reason;
    };
    using Rows = std::vector<std::pair<std::string, StoredValue>>;

    void open();
    Opening tryOpen(const std::string& target);
    Opening inspect();
    Opening prepare();
    void replaceDamaged(const std::string& reason);
    void keepInMemory(NotSavedCause cause, const std::string& reason, Rows rows);
    Rows readableCopy();
    Rows repairedCopy();
    std::optional<std::filesystem::path> keepAside();
    void insertAll(const Rows& rows);
    void close();
    void set(std::string_view key, const StoredValue& value);
    void watchCommits();
    bool write(const std::string& key, const StoredValue& value);
    void begin();
    void end(bool commit);
    void stopSaving(NotSavedCause cause, const std::string& reason);
    void reportError(std::string_view action, std::string_view key);

    std::filesystem::path path_;
    std::unique_ptr<SaveLock> lock_;  // before the database, so it is let go only once the file is closed
    Database db_;
    Statements statements_;
    std::function<void()> onCommitted_;
    std::unique_ptr<Checkpointer> checkpointer_;
    std::string notSaved_;
    NotSavedCause cause_ = NotSavedCause::None;
    int depth_ = 0;       // open transaction scopes
    bool began_ = false;  // a BEGIN is open on the file
    Rows pending_;        // the sets of the open transaction, kept in case the commit fails
};

}  // namespace eng
