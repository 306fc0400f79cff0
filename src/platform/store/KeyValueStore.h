#pragma once

#include <cstdint>
#include <filesystem>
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

using StoredValue = std::variant<int32_t, float, std::string>;

// The persistent key-value store: one SQLite file of typed values (32-bit int, 32-bit float,
// text). Every set is committed before it returns, so a crash or a kill of the game loses
// nothing already written. A file that cannot be read is moved aside with a timestamp, the
// reason goes to the log, and the store starts empty.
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
    void setFloat(std::string_view key, float value);
    void setText(std::string_view key, std::string_view value);
    void eraseAll();

    // Every entry, sorted by key.
    std::vector<std::pair<std::string, StoredValue>> all() const;

    std::filesystem::path path() const { return path_; }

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

    // Opens path_ and checks it; empty string on success, else the reason it is unusable.
    std::string tryOpen();
    void openFresh();
    void moveAside(const std::string& reason, const std::filesystem::path& walCopy);
    void set(std::string_view key, const StoredValue& value);
    void reportError(std::string_view action, std::string_view key) const;

    std::filesystem::path path_;
    Database db_;
    Statements statements_;
};

}  // namespace eng
