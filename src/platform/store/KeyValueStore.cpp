#include "platform/store/KeyValueStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>

#include "platform/core/Log.h"
#include "platform/core/Platform.h"
#include "platform/core/Utf8.h"
#include "platform/store/SaveLock.h"

namespace eng {

namespace {

namespace fs = std::filesystem;

enum class ValueType : int { Int = 0, Float = 1, Text = 2 };

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)";

// Resets a prepared statement when a call is done with it, so the next call starts clean
// and no read transaction is left open.
class StatementUse {
  public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementUse() {
        if (statement_) {
            sqlite3_reset(statement_);
            sqlite3_clear_bindings(statement_);
        }
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

    sqlite3_stmt* get() const { return statement_; }
    explicit operator bool() const { return statement_ != nullptr; }

  private:
    sqlite3_stmt* statement_;
};

using OwnedStatement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

OwnedStatement prepareOnce(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) {
        sqlite3_finalize(raw);
        raw = nullptr;
    }
    return OwnedStatement(raw, sqlite3_finalize);
}

bool bindKey(sqlite3_stmt* statement, std::string_view key) {
    return sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT) ==
           SQLITE_OK;
}

// Text as stored, made valid UTF-8: a flipped bit or another writer must not reach the game as bad text.
std::string columnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    const int size = sqlite3_column_bytes(statement, column);
    if (!text) return {};
    const std::string_view raw(text, static_cast<size_t>(size));
    return isValidUtf8(raw) ? std::string(raw) : repairUtf8(raw);
}

std::optional<StoredValue> readValue(sqlite3_stmt* statement, int typeColumn, int valueColumn) {
    switch (static_cast<ValueType>(sqlite3_column_int(statement, typeColumn))) {
        case ValueType::Int:
            return StoredValue{static_cast<int32_t>(sqlite3_column_int64(statement, valueColumn))};
        case ValueType::Float:
            return StoredValue{static_cast<float>(sqlite3_column_double(statement, valueColumn))};
        case ValueType::Text:
            return StoredValue{columnText(statement, valueColumn)};
    }
    return std::nullopt;  // a row this version does not understand
}

// A row read back from a damaged file counts only when every column is what this code writes.
std::optional<std::pair<std::string, StoredValue>> strictRow(sqlite3_stmt* s, int first) {
    // Texts are taken as bytes even where damage turned them into blobs.
    const auto textLike = [s](int column) {
        const int kind = sqlite3_column_type(s, column);
        return kind == SQLITE_TEXT || kind == SQLITE_BLOB;
    };
    if (!textLike(first) || sqlite3_column_type(s, first + 1) != SQLITE_INTEGER) return std::nullopt;
    const int kind = sqlite3_column_type(s, first + 2);
    const int64_t type = sqlite3_column_int64(s, first + 1);
    std::string key = columnText(s, first);
    if (type == static_cast<int>(ValueType::Int) && kind == SQLITE_INTEGER) {
        const int64_t v = sqlite3_column_int64(s, first + 2);
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return std::nullopt;
        return std::pair{std::move(key), StoredValue{static_cast<int32_t>(v)}};
    }
    if (type == static_cast<int>(ValueType::Float) && (kind == SQLITE_FLOAT || kind == SQLITE_INTEGER)) {
        const double v = sqlite3_column_double(s, first + 2);
        if (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max()) return std::nullopt;
        return std::pair{std::move(key), StoredValue{static_cast<float>(v)}};
    }
    if (type == static_cast<int>(ValueType::Text) && textLike(first + 2))
        return std::pair{std::move(key), StoredValue{columnText(s, first + 2)}};
    return std::nullopt;
}

std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
    return buffer;
}

fs::path withSuffix(const fs::path& file, const std::string& suffix) {
    fs::path out = file;
    out += suffix;
    return out;
}

// Flushes a folder's entries (a rename in it) to the disk.
void syncFolder(const fs::path& file) {
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Runs one statement that returns no rows; SQLITE_OK or the error code, with its message in `error`.
int execute(sqlite3* db, const char* sql, std::string& error) {
    char* message = nullptr;
    const int code = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (code != SQLITE_OK) error = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return code;
}

// Damage is what SQLite reports as a malformed or foreign file; everything else (locks, a full
// disk, permissions, paths) says nothing about the content.
bool isDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Checks that an existing kv table has the columns this code reads and writes.
bool schemaMatches(sqlite3* db) {
    auto statement = prepareOnce(db, "SELECT name, pk FROM pragma_table_info('kv') ORDER BY cid");
    if (!statement) return false;
    const char* expected[] = {"key", "type", "value"};
    int count = 0;
    while (sqlite3_step(statement.get()) == SQLITE_ROW) {
        if (count >= 3 || columnText(statement.get(), 0) != expected[count]) return false;
        if ((count == 0) != (sqlite3_column_int(statement.get(), 1) == 1))
            return false;  // the key must be the primary key, and only it
        ++count;
    }
    return count == 3;
}

using Rows = std::vector<std::pair<std::string, StoredValue>>;

// Reads the rows of one table one seek at a time in rowid order, so a damaged part of the file costs
// only what it holds: a rowid that cannot be reached is stepped over, by one for a while, then in
// growing steps.
void salvageTable(sqlite3* db, const std::string& table, Rows& rows, std::set<std::string>& seen) {
    std::string quoted;
    for (char c : table) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    auto statement = prepareOnce(
        db, "SELECT rowid, key, type, value FROM \"" + quoted + "\" WHERE rowid >= ?1 ORDER BY rowid LIMIT 1");
    if (!statement) return;
    sqlite3_stmt* s = statement.get();
    int64_t next = std::numeric_limits<int64_t>::min();
    int64_t skip = 1;
    int failures = 0;
    for (int attempt = 0; attempt < 100000; ++attempt) {
        sqlite3_reset(s);
        sqlite3_bind_int64(s, 1, next);
        const int step = sqlite3_step(s);
        if (step == SQLITE_DONE) return;
        if (step == SQLITE_ROW) {
            const int64_t rowid = sqlite3_column_int64(s, 0);
            if (auto row = strictRow(s, 1); row && seen.insert(row->first).second) rows.push_back(std::move(*row));
            if (rowid == std::numeric_limits<int64_t>::max()) return;
            next = rowid + 1;
            skip = 1;
            failures = 0;
            continue;
        }
        if (next == std::numeric_limits<int64_t>::min()) next = 0;
        if (next > std::numeric_limits<int64_t>::max() - skip) return;
        next += skip;
        if (++failures > 64) skip *= 2;
    }
}

// Every value that can still be read: from kv and from any table that holds its columns under a
// damaged name.
Rows salvage(sqlite3* db) {
    // Lets SQLite read a file shorter than its header says (cut off by a full disk or a bad copy).
    // Nothing is written through this connection.
    std::string ignored;
    execute(db, "PRAGMA writable_schema=ON", ignored);
    std::vector<std::string> tables = {"kv"};
    if (auto names = prepareOnce(db, "SELECT name FROM sqlite_schema WHERE type = 'table'")) {
        while (sqlite3_step(names.get()) == SQLITE_ROW) {
            std::string name = columnText(names.get(), 0);
            if (name != "kv" && name.rfind("sqlite_", 0) != 0) tables.push_back(std::move(name));
        }
    }
    Rows rows;
    std::set<std::string> seen;
    for (const auto& table : tables) salvageTable(db, table, rows, seen);
    return rows;
}

// Opens `file` with `flags` just to read what it holds; never folds a log into it. Nothing when it
// cannot be opened or read at all.
std::optional<Rows> readRows(const std::string& file, int flags) {
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close_v2);
    if (opened != SQLITE_OK) return std::nullopt;
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(raw, 200);
    auto probe = prepareOnce(raw, "SELECT count(*) FROM sqlite_schema");
    if (!probe || sqlite3_step(probe.get()) != SQLITE_ROW) return std::nullopt;
    probe.reset();
    return salvage(raw);
}

// The file as a URI that opens it without locks or a shared-memory index (the log is not read).
std::string immutableUri(const fs::path& file) {
    std::string uri = "file:";
    for (unsigned char c : file.string()) {
        if (c == '%' || c == '?' || c == '#' || c < 0x20) {
            const char* hex = "0123456789ABCDEF";
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri + "?immutable=1";
}

std::string pathText(const fs::path& file) {
    return "\"" + file.string() + "\"";
}

// A complete store with `rows` at `file`, on the disk before it returns: a rollback journal (no log
// beside it) and a full sync on commit.
bool writeDurable(const fs::path& file, const std::vector<std::pair<std::string, StoredValue>>& rows,
                  std::string& error) {
    std::error_code ec;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) fs::remove(withSuffix(file, suffix), ec);
    sqlite3* raw = nullptr;
    const int opened =
        sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close);
    if (opened != SQLITE_OK) {
        error = raw ? sqlite3_errmsg(raw) : "cannot open";
        return false;
    }
    bool ok = true;
    for (const char* sql : {"PRAGMA journal_mode=DELETE", "PRAGMA synchronous=FULL", kSchema, "BEGIN"})
        ok = ok && execute(raw, sql, error) == SQLITE_OK;
    auto insert = prepareOnce(raw, "INSERT OR REPLACE INTO kv (key, type, value) VALUES (?1, ?2, ?3)");
    ok = ok && insert;
    for (const auto& [key, value] : rows) {
        if (!ok) break;
        sqlite3_stmt* s = insert.get();
        sqlite3_reset(s);
        bindKey(s, key);
        if (const auto* number = std::get_if<int32_t>(&value)) {
            sqlite3_bind_int(s, 2, static_cast<int>(ValueType::Int));
            sqlite3_bind_int(s, 3, *number);
        } else if (const auto* real = std::get_if<float>(&value)) {
            sqlite3_bind_int(s, 2, static_cast<int>(ValueType::Float));
            sqlite3_bind_double(s, 3, static_cast<double>(*real));
        } else {
            const auto& text = std::get<std::string>(value);
            sqlite3_bind_int(s, 2, static_cast<int>(ValueType::Text));
            sqlite3_bind_text(s, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        }
        if (sqlite3_step(s) != SQLITE_DONE) {
            error = sqlite3_errmsg(raw);
            ok = false;
        }
    }
    insert.reset();
    ok = ok && execute(raw, "COMMIT", error) == SQLITE_OK;
    db.reset();
    if (ok) syncFolder(file);
    if (!ok)
        for (const char* suffix : {"", "-journal"}) fs::remove(withSuffix(file, suffix), ec);
    return ok;
}

}  // namespace

// Folds the write-ahead log into the file, and passes on word of each commit. On the desktop the fold
// runs on a connection and a thread of its own, so the game's writes only ever append to the log and
// never wait for it; the browser build has no thread to spare, so there the game's connection folds
// the log itself once it has grown.
struct KeyValueStore::Checkpointer {
    Checkpointer(std::string file, std::function<void()> committed)
        : file_(std::move(file)), committed_(std::move(committed)) {
        if constexpr (!kBrowser) thread_ = std::thread([this] { run(); });
    }
    ~Checkpointer() {
        if (!thread_.joinable()) return;
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;

    // Called by SQLite after each commit with the log's length in pages.
    static int onCommit(void* self, sqlite3* db, const char*, int pages) {
        auto* me = static_cast<Checkpointer*>(self);
        me->pages_.store(pages, std::memory_order_relaxed);
        if (pages >= kFoldPages) {
            if (me->thread_.joinable())
                me->nudge();
            else
                sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        }
        if (me->committed_) me->committed_();
        return SQLITE_OK;
    }

    void nudge() {
        {
            std::lock_guard lock(mutex_);
            wanted_ = true;
        }
        wake_.notify_one();
    }

  private:
    static constexpr int kFoldPages = 200;  // about 800 KB of log
    static constexpr auto kQuietFold = std::chrono::seconds(2);

    void run() {
        sqlite3* raw = nullptr;
        const int opened = sqlite3_open_v2(file_.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
        std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close_v2);
        if (opened != SQLITE_OK) return;
        sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);  // the game's connection does it
        std::string ignored;
        execute(raw, "PRAGMA synchronous=NORMAL", ignored);
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                wake_.wait_for(lock, kQuietFold, [this] { return wanted_ || stopping_; });
                wanted_ = false;
                if (stopping_) break;
            }
            if (pages_.exchange(0, std::memory_order_relaxed) > 0) {
                // Passive: copies what no reader needs and never holds up a writer.
                sqlite3_wal_checkpoint_v2(raw, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            }
        }
    }

    std::string file_;

  public:
    std::function<void()> committed_;

  private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool wanted_ = false;
    bool stopping_ = false;
    std::atomic<int> pages_{0};
    std::thread thread_;  // last, so it starts once everything above exists
};

void KeyValueStore::DatabaseCloser::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

void KeyValueStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

KeyValueStore::KeyValueStore(fs::path file) : path_(std::move(file)) {
    try {
        open();
    } catch (const std::exception& e) {  // a path the file system refuses, or no memory
        keepInMemory(NotSavedCause::CannotWrite, std::string("the store cannot be reached: ") + e.what(), {});
    }
}

KeyValueStore::~KeyValueStore() = default;
KeyValueStore::KeyValueStore(KeyValueStore&&) noexcept = default;
KeyValueStore& KeyValueStore::operator=(KeyValueStore&&) noexcept = default;

void KeyValueStore::open() {
    std::error_code ignored;
    if (path_.has_parent_path()) fs::create_directories(path_.parent_path(), ignored);
    lock_ = std::make_unique<SaveLock>(withSuffix(path_, ".lock"));
    if (lock_->state() == SaveLock::State::Taken) {
        keepInMemory(NotSavedCause::OtherCopy, "another copy of the game is using this save", readableCopy());
        return;
    }
    const Opening opening = tryOpen(path_.string());
    switch (opening.verdict) {
        case Verdict::Usable:
            watchCommits();
            return;
        case Verdict::Damaged:
            replaceDamaged(opening.reason);
            return;
        case Verdict::Unavailable:
            keepInMemory(NotSavedCause::CannotWrite, "the store cannot be written (" + opening.reason + ")",
                         readableCopy());
            return;
    }
}

void KeyValueStore::watchCommits() {
    checkpointer_ = std::make_unique<Checkpointer>(path_.string(), onCommitted_);
    sqlite3_wal_hook(db_.get(), &Checkpointer::onCommit, checkpointer_.get());
}

void KeyValueStore::setOnCommitted(std::function<void()> callback) {
    onCommitted_ = std::move(callback);
    if (checkpointer_) checkpointer_->committed_ = onCommitted_;
}

void KeyValueStore::markNotSaved(NotSavedCause cause, const std::string& reason) {
    if (!notSaved_.empty()) return;
    notSaved_ = reason;
    cause_ = cause;
    log().warn("Store: progress will not be saved: " + reason);
}

void KeyValueStore::close() {
    checkpointer_.reset();
    statements_ = {};
    db_.reset();
}

KeyValueStore::Opening KeyValueStore::tryOpen(const std::string& target) {
    close();
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(target.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db_.reset(raw);  // sqlite hands out a handle even on failure; it must still be closed
    if (opened != SQLITE_OK) {
        return {isDamage(opened) ? Verdict::Damaged : Verdict::Unavailable, raw ? sqlite3_errmsg(raw) : "cannot open"};
    }
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, 2000);
    // A page is the only user of its store, and its file system has no shared memory for the log's
    // index: holding the file alone keeps that index in the connection's own memory.
    if constexpr (kBrowser) {
        std::string ignored;
        execute(raw, "PRAGMA locking_mode=EXCLUSIVE", ignored);
    }
    // Until the file has passed its checks, closing must not fold the log into it: a damaged file
    // is kept as it was found.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (Opening o = inspect(); o.verdict != Verdict::Usable) return o;
    if (Opening o = prepare(); o.verdict != Verdict::Usable) return o;
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return {};
}

// Reads the whole file: a full integrity check (index damage included) and the schema.
KeyValueStore::Opening KeyValueStore::inspect() {
    sqlite3* db = db_.get();
    // The file opened; a plain error reading it (a header field out of range, such as a flipped bit
    // in the schema format) is about its content, like corruption.
    const auto failed = [db](int code) {
        const bool damage = isDamage(code) || (code & 0xff) == SQLITE_ERROR;
        return Opening{damage ? Verdict::Damaged : Verdict::Unavailable, sqlite3_errmsg(db)};
    };
    auto check = prepareOnce(db, "PRAGMA integrity_check");
    if (!check) return failed(sqlite3_extended_errcode(db));
    std::string verdict;
    int rows = 0;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(check.get())) == SQLITE_ROW) {
        if (rows++ == 0) verdict = columnText(check.get(), 0);
    }
    if (step != SQLITE_DONE) return failed(step);
    if (rows != 1 || verdict != "ok") return {Verdict::Damaged, "integrity check failed: " + verdict};
    check.reset();

    // A file with content but no kv table lost its schema record: making a new empty table over it
    // would hide every value.
    auto schema = prepareOnce(
        db,
        "SELECT (SELECT count(*) FROM sqlite_schema), (SELECT count(*) FROM sqlite_schema WHERE type = 'table' "
        "AND name = 'kv'), (SELECT page_count FROM pragma_page_count)");
    if (!schema) return failed(sqlite3_extended_errcode(db));
    if (int s = sqlite3_step(schema.get()); s != SQLITE_ROW) return failed(s);
    const int64_t objects = sqlite3_column_int64(schema.get(), 0);
    const bool hasTable = sqlite3_column_int64(schema.get(), 1) == 1;
    const int64_t pages = sqlite3_column_int64(schema.get(), 2);
    schema.reset();
    if (!hasTable && (objects > 0 || pages > 1)) return {Verdict::Damaged, "the kv table is missing"};
    if (hasTable && !schemaMatches(db)) return {Verdict::Damaged, "the kv table has an unexpected layout"};
    return {};
}

KeyValueStore::Opening KeyValueStore::prepare() {
    sqlite3* db = db_.get();
    const auto failed = [](int code, std::string message) {
        return Opening{isDamage(code) ? Verdict::Damaged : Verdict::Unavailable, std::move(message)};
    };
    if (sqlite3_db_readonly(db, "main") == 1) return {Verdict::Unavailable, "the file is read-only"};
    std::string error;
    // In WAL mode a commit is appended to the log file before it returns, so killing the process
    // right after a set keeps the value. NORMAL skips the fsync on every commit, which only matters
    // if the whole device loses power, and keeps writes from stalling a frame.
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", kSchema}) {
        if (int code = execute(db, sql, error); code != SQLITE_OK) return failed(code, error);
    }
    const auto prepareInto = [db](const char* sql, Statement& into) {
        sqlite3_stmt* statement = nullptr;
        const bool ok = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) == SQLITE_OK;
        into.reset(statement);
        return ok;
    };
    const bool prepared = prepareInto("SELECT 1 FROM kv WHERE key = ?1", statements_.has) &&
                          prepareInto("SELECT type, value FROM kv WHERE key = ?1", statements_.get) &&
                          prepareInto(
                              "INSERT INTO kv (key, type, value) VALUES (?1, ?2, ?3) "
                              "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
                              statements_.set) &&
                          prepareInto("DELETE FROM kv", statements_.eraseAll) &&
                          prepareInto("SELECT key, type, value FROM kv ORDER BY key", statements_.all);
    if (!prepared) return failed(sqlite3_extended_errcode(db), sqlite3_errmsg(db));
    return {};
}

// The fresh store is written and made durable beside the damaged one first, and only then takes its
// place in one rename; the damaged file is kept under another name by a link or a copy made before.
// A full disk or a kill anywhere on the way leaves the damaged file, with every value in it, where
// the next start recovers it again: never an empty healthy store in the player's place.
void KeyValueStore::replaceDamaged(const std::string& reason) {
    Rows rows = db_ ? salvage(db_.get()) : Rows{};
    close();  // without folding the log into the bad file
    if (rows.empty()) rows = repairedCopy();
    const fs::path fresh = withSuffix(path_, ".fresh");
    std::string error;
    if (!writeDurable(fresh, rows, error)) {
        keepInMemory(
            NotSavedCause::Damaged,
            "the store is damaged (" + reason + ") and a fresh one cannot be written (" + error + ")",
            std::move(rows));
        return;
    }
    const auto aside = keepAside();
    std::error_code ec;
    if (aside) {
        for (const char* suffix : {"-wal", "-journal", "-shm"}) fs::remove(withSuffix(path_, suffix), ec);
        fs::rename(fresh, path_, ec);
    }
    if (!aside || ec) {
        fs::remove(fresh, ec);
        keepInMemory(NotSavedCause::Damaged,
                     "the store is damaged (" + reason + ") and could not be replaced", std::move(rows));
        return;
    }
    syncFolder(path_);
    if (Opening opened = tryOpen(path_.string()); opened.verdict != Verdict::Usable) {
        keepInMemory(NotSavedCause::Damaged,
                     "the store was damaged (" + reason + "), kept as " + pathText(*aside) +
                         ", and the fresh one cannot be opened (" + opened.reason + ")",
                     std::move(rows));
        return;
    }
    watchCommits();
    log().warn("Store: " + pathText(path_) + " was damaged (" + reason + "); kept it as " + pathText(*aside) +
               " and recovered " + std::to_string(rows.size()) + " values into a fresh store");
}

void KeyValueStore::keepInMemory(NotSavedCause cause, const std::string& reason, Rows rows) {
    close();
    notSaved_ = reason;
    cause_ = cause;
    if (tryOpen(":memory:").verdict != Verdict::Usable) {
        close();
        log().warn("Store: progress will not be saved: " + reason + "; no store is available at all");
        return;
    }
    insertAll(rows);
    notSaved_ = reason;  // insertAll must not count as saving
    log().warn("Store: progress will not be saved: " + reason + "; the game goes on with the " +
               std::to_string(rows.size()) + " values read from " + pathText(path_));
}

// What a file whose header lost a fixed field (a flipped bit in the magic text, the format numbers,
// the text encoding) still holds: read from a private copy with those fields put back.
KeyValueStore::Rows KeyValueStore::repairedCopy() {
    static std::atomic<int> counter{0};
    std::error_code ec;
    const fs::path dir = fs::temp_directory_path(ec) / ("redazev-store-repair-" + std::to_string(::getpid()) +
                                                        "-" + std::to_string(counter++));
    std::optional<Rows> rows;
    const fs::path copy = dir / "store.db";
    if (!ec && fs::create_directories(dir, ec) && fs::copy_file(path_, copy, ec)) {
        const bool log = fs::copy_file(withSuffix(path_, "-wal"), dir / "store.db-wal", ec);
        if (std::FILE* f = std::fopen(copy.c_str(), "r+b")) {
            unsigned char header[100] = {};
            if (std::fread(header, 1, sizeof header, f) == sizeof header) {
                std::memcpy(header, "SQLite format 3", 16);
                for (int at : {18, 19})
                    if (header[at] != 1 && header[at] != 2) header[at] = log ? 2 : 1;
                header[21] = 64, header[22] = 32, header[23] = 32;
                if (header[44] || header[45] || header[46] || header[47] < 1 || header[47] > 4)
                    header[44] = header[45] = header[46] = 0, header[47] = 4;
                if (header[56] || header[57] || header[58] || header[59] < 1 || header[59] > 3)
                    header[56] = header[57] = header[58] = 0, header[59] = 1;
                std::fseek(f, 0, SEEK_SET);
                std::fwrite(header, 1, sizeof header, f);
            }
            std::fclose(f);
            rows = readRows(copy.string(), SQLITE_OPEN_READWRITE);
        }
    }
    fs::remove_all(dir, ec);
    return rows ? std::move(*rows) : Rows{};
}

// What a file that cannot be opened for writing still holds. A private copy is read when it can be
// made (it needs no lock and no write beside the file, and takes a path too long to open); else
// the file itself, read-only.
KeyValueStore::Rows KeyValueStore::readableCopy() {
    close();
    static std::atomic<int> counter{0};
    std::error_code ec;
    const fs::path dir = fs::temp_directory_path(ec) /
                         ("redazev-store-read-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::optional<Rows> rows;
    if (!ec && fs::create_directories(dir, ec) && fs::copy_file(path_, dir / "store.db", ec)) {
        fs::copy_file(withSuffix(path_, "-wal"), dir / "store.db-wal", ec);
        rows = readRows((dir / "store.db").string(), SQLITE_OPEN_READWRITE);
    }
    fs::remove_all(dir, ec);
    if (!rows && fs::exists(path_, ec)) rows = readRows(path_.string(), SQLITE_OPEN_READONLY);
    // Last: no lock and no index file at all, for a disk that cannot take even those.
    if (!rows && fs::exists(path_, ec)) rows = readRows(immutableUri(path_), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    return rows ? std::move(*rows) : Rows{};
}

// The damaged file and its log under a timestamped name (never over an earlier one), by a hard link
// where the file system allows it, else a copy; the file itself stays in place.
std::optional<fs::path> KeyValueStore::keepAside() {
    std::error_code error;
    const std::string base = ".corrupt-" + timestamp();
    fs::path aside = withSuffix(path_, base);
    for (int n = 1; fs::exists(aside, error) && n < 10000; ++n)
        aside = withSuffix(path_, base + "-" + std::to_string(n));
    const auto keep = [](const fs::path& from, const fs::path& to) {
        std::error_code ec;
        fs::create_hard_link(from, to, ec);
        if (ec) fs::copy_file(from, to, ec);
        return !ec;
    };
    if (!keep(path_, aside)) return std::nullopt;
    for (const char* suffix : {"-wal", "-journal"}) {
        const fs::path companion = withSuffix(path_, suffix);
        if (fs::exists(companion, error) && !keep(companion, withSuffix(aside, suffix))) {
            fs::remove(aside, error);
            return std::nullopt;
        }
    }
    return aside;
}

void KeyValueStore::insertAll(const Rows& rows) {
    if (rows.empty() || !db_) return;
    std::string error;
    execute(db_.get(), "BEGIN", error);
    for (const auto& [key, value] : rows) set(key, value);
    execute(db_.get(), "COMMIT", error);
}

void KeyValueStore::checkpoint() {
    if (db_) sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

void KeyValueStore::reportError(std::string_view action, std::string_view key) {
    const std::string message = db_ ? sqlite3_errmsg(db_.get()) : "store is closed";
    log().warn("Store: " + std::string(action) + " '" + repairUtf8(key) + "' failed: " + message);
}

bool KeyValueStore::has(std::string_view key) const {
    StatementUse use(statements_.has.get());
    if (!use || !bindKey(use.get(), key)) {
        return false;
    }
    return sqlite3_step(use.get()) == SQLITE_ROW;
}

std::optional<StoredValue> KeyValueStore::get(std::string_view key) const {
    StatementUse use(statements_.get.get());
    if (!use || !bindKey(use.get(), key)) {
        return std::nullopt;
    }
    const int step = sqlite3_step(use.get());
    if (step == SQLITE_ROW) {
        return readValue(use.get(), 0, 1);
    }
    if (step != SQLITE_DONE) {
        log().warn("Store: reading '" + repairUtf8(key) + "' failed: " + sqlite3_errmsg(db_.get()));
    }
    return std::nullopt;
}

int32_t KeyValueStore::getInt(std::string_view key, int32_t fallback) const {
    const auto value = get(key);
    const auto* number = value ? std::get_if<int32_t>(&*value) : nullptr;
    return number ? *number : fallback;
}

float KeyValueStore::getFloat(std::string_view key, float fallback) const {
    const auto value = get(key);
    const auto* number = value ? std::get_if<float>(&*value) : nullptr;
    return number ? *number : fallback;
}

std::string KeyValueStore::getText(std::string_view key, std::string fallback) const {
    auto value = get(key);
    auto* text = value ? std::get_if<std::string>(&*value) : nullptr;
    return text ? std::move(*text) : std::move(fallback);
}

void KeyValueStore::setInt(std::string_view key, int32_t value) {
    set(key, StoredValue{value});
}

void KeyValueStore::setFloat(std::string_view key, float value) {
    set(key, StoredValue{value});
}

void KeyValueStore::setText(std::string_view key, std::string_view value) {
    set(key, StoredValue{std::string(value)});
}

void KeyValueStore::set(std::string_view rawKey, const StoredValue& given) {
    if (!statements_.set) return;
    if (const auto* real = std::get_if<float>(&given); real && std::isnan(*real)) {
        log().warn("Store: '" + repairUtf8(rawKey) + "' was not written: not a number");
        return;  // SQLite would keep NULL and read it back as 0
    }
    const std::string key = isValidUtf8(rawKey) ? std::string(rawKey) : repairUtf8(rawKey);
    StoredValue value = given;
    if (auto* text = std::get_if<std::string>(&value); text && !isValidUtf8(*text)) *text = repairUtf8(*text);
    if (began_) pending_.emplace_back(key, value);
    if (write(key, value)) return;
    reportError("writing", key);
    if (!notSaved_.empty()) return;  // already in memory: nothing more to fall back to
    if (!began_) pending_.emplace_back(key, value);
    stopSaving(NotSavedCause::WriteFailed, "writing to the store failed (" +
                                               std::string(db_ ? sqlite3_errmsg(db_.get()) : "closed") + ")");
}

// One row into the open file; true once it is in (autocommit: in the log file).
bool KeyValueStore::write(const std::string& key, const StoredValue& value) {
    StatementUse use(statements_.set.get());
    if (!use) return false;
    sqlite3_stmt* statement = use.get();
    bool bound = bindKey(statement, key);
    if (const auto* number = std::get_if<int32_t>(&value)) {
        bound = bound && sqlite3_bind_int(statement, 2, static_cast<int>(ValueType::Int)) == SQLITE_OK &&
                sqlite3_bind_int(statement, 3, *number) == SQLITE_OK;
    } else if (const auto* real = std::get_if<float>(&value)) {
        bound = bound && sqlite3_bind_int(statement, 2, static_cast<int>(ValueType::Float)) == SQLITE_OK &&
                sqlite3_bind_double(statement, 3, static_cast<double>(*real)) == SQLITE_OK;
    } else {
        const auto& text = std::get<std::string>(value);
        bound = bound && sqlite3_bind_int(statement, 2, static_cast<int>(ValueType::Text)) == SQLITE_OK &&
                sqlite3_bind_text(statement, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) ==
                    SQLITE_OK;
    }
    return bound && sqlite3_step(statement) == SQLITE_DONE;
}

// A write that failed once would fail (or wait for a lock) again at every later write: the session
// goes on in memory with what the file holds plus the sets it could not take.
void KeyValueStore::stopSaving(NotSavedCause cause, const std::string& reason) {
    if (!notSaved_.empty() || !db_) return;
    std::string ignored;
    if (began_) execute(db_.get(), "ROLLBACK", ignored);
    began_ = false;
    Rows rows = all();
    for (auto& entry : pending_) {  // not a structured binding: the browser's compiler cannot capture one
        const std::string& key = entry.first;
        auto at = std::find_if(rows.begin(), rows.end(), [&](const auto& row) { return row.first == key; });
        if (at != rows.end())
            at->second = std::move(entry.second);
        else
            rows.emplace_back(std::move(entry.first), std::move(entry.second));
    }
    pending_.clear();
    keepInMemory(cause, reason, std::move(rows));
}

KeyValueStore::Transaction::Transaction(KeyValueStore& store)
    : store_(store), exceptions_(std::uncaught_exceptions()) {
    store_.begin();
}

KeyValueStore::Transaction::~Transaction() {
    store_.end(std::uncaught_exceptions() == exceptions_);
}

void KeyValueStore::begin() {
    if (depth_++ > 0 || !db_ || !notSaved_.empty()) return;
    std::string error;
    // The write lock is taken now, so a lock held elsewhere fails here, before any set.
    if (execute(db_.get(), "BEGIN IMMEDIATE", error) != SQLITE_OK) {
        stopSaving(NotSavedCause::CannotWrite, "the store cannot be written (" + error + ")");
        return;
    }
    began_ = true;
}

void KeyValueStore::end(bool commit) {
    if (depth_ == 0 || --depth_ > 0 || !began_) return;
    began_ = false;
    std::string error;
    if (!commit) {
        execute(db_.get(), "ROLLBACK", error);
        pending_.clear();
        return;
    }
    if (execute(db_.get(), "COMMIT", error) == SQLITE_OK) {
        pending_.clear();
        return;
    }
    log().warn("Store: committing failed: " + error);
    began_ = true;  // still open: stopSaving rolls it back and keeps its sets in memory
    stopSaving(NotSavedCause::WriteFailed, "writing to the store failed (" + error + ")");
}

void KeyValueStore::eraseAll() {
    StatementUse use(statements_.eraseAll.get());
    if (use && sqlite3_step(use.get()) != SQLITE_DONE) {
        reportError("erasing", "*");
        pending_.clear();
        stopSaving(NotSavedCause::WriteFailed,
                   "erasing the store failed (" + std::string(sqlite3_errmsg(db_.get())) + ")");
        eraseAll();
    }
}

std::vector<std::pair<std::string, StoredValue>> KeyValueStore::all() const {
    std::vector<std::pair<std::string, StoredValue>> entries;
    StatementUse use(statements_.all.get());
    if (!use) {
        return entries;
    }
    while (sqlite3_step(use.get()) == SQLITE_ROW) {
        if (auto value = readValue(use.get(), 1, 2)) {
            entries.emplace_back(columnText(use.get(), 0), std::move(*value));
        }
    }
    return entries;
}

}  // namespace eng
