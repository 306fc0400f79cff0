#include "platform/store/KeyValueStore.h"

#include <sqlite3.h>

#include <ctime>
#include <system_error>

#include "platform/core/Log.h"

namespace eng {

namespace {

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

bool bindKey(sqlite3_stmt* statement, std::string_view key) {
    return sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT) ==
           SQLITE_OK;
}

std::string columnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    const int size = sqlite3_column_bytes(statement, column);
    return text ? std::string(text, static_cast<size_t>(size)) : std::string();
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

std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
    return buffer;
}

std::filesystem::path withSuffix(const std::filesystem::path& file, const std::string& suffix) {
    std::filesystem::path out = file;
    out += suffix;
    return out;
}

// Runs one statement that returns no rows; empty string on success, else the error.
std::string execute(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) == SQLITE_OK) {
        return {};
    }
    std::string message = error ? error : sqlite3_errmsg(db);
    sqlite3_free(error);
    return message;
}

// Checks that an existing kv table has the columns this code reads and writes.
bool schemaMatches(sqlite3* db) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name, pk FROM pragma_table_info('kv') ORDER BY cid", -1, &raw,
                           nullptr) != SQLITE_OK) {
        return false;
    }
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
    const char* expected[] = {"key", "type", "value"};
    int count = 0;
    while (sqlite3_step(raw) == SQLITE_ROW) {
        if (count >= 3 || columnText(raw, 0) != expected[count]) {
            return false;
        }
        if ((count == 0) != (sqlite3_column_int(raw, 1) == 1)) {
            return false;  // the key must be the primary key, and only it
        }
        ++count;
    }
    return count == 3;
}

}  // namespace

void KeyValueStore::DatabaseCloser::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

void KeyValueStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

KeyValueStore::KeyValueStore(std::filesystem::path file) : path_(std::move(file)) {
    std::error_code ignored;
    if (path_.has_parent_path()) {
        std::filesystem::create_directories(path_.parent_path(), ignored);
    }
    // SQLite deletes a file's write-ahead log when it closes it, even when the main file turns out
    // to be unreadable. That log may hold the latest progress, so keep a copy until the file
    // has passed its check.
    const std::filesystem::path wal = withSuffix(path_, "-wal");
    const std::filesystem::path walCopy = withSuffix(path_, "-wal.check");
    std::filesystem::remove(walCopy, ignored);
    if (std::filesystem::exists(wal, ignored)) {
        std::filesystem::copy_file(wal, walCopy, ignored);
    }
    const std::string problem = tryOpen();
    if (!problem.empty()) {
        moveAside(problem, walCopy);
        openFresh();
    }
    std::filesystem::remove(walCopy, ignored);
}

KeyValueStore::~KeyValueStore() = default;
KeyValueStore::KeyValueStore(KeyValueStore&&) noexcept = default;
KeyValueStore& KeyValueStore::operator=(KeyValueStore&&) noexcept = default;

std::string KeyValueStore::tryOpen() {
    statements_ = {};
    db_.reset();

    sqlite3* raw = nullptr;
    const int opened =
        sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db_.reset(raw);  // sqlite hands out a handle even on failure; it must still be closed
    if (opened != SQLITE_OK) {
        return raw ? sqlite3_errmsg(raw) : "cannot open";
    }
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, 2000);

    // The first statements read the header: a file that is not a database fails here.
    if (std::string error = execute(raw, "PRAGMA journal_mode=WAL"); !error.empty()) {
        return error;
    }
    // In WAL mode a commit is appended to the log file before it returns, so killing the
    // process right after a set keeps the value. NORMAL skips the fsync on every commit, which
    // only matters if the whole device loses power, and keeps writes from stalling a frame.
    if (std::string error = execute(raw, "PRAGMA synchronous=NORMAL"); !error.empty()) {
        return error;
    }

    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(raw, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) {
        return sqlite3_errmsg(raw);
    }
    Statement checkStatement(check);
    std::string verdict;
    int rows = 0;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(check)) == SQLITE_ROW) {
        if (rows++ == 0) {
            verdict = columnText(check, 0);
        }
    }
    if (step != SQLITE_DONE) {
        return sqlite3_errmsg(raw);
    }
    if (rows != 1 || verdict != "ok") {
        return "integrity check failed: " + verdict;
    }
    checkStatement.reset();

    if (std::string error = execute(raw, kSchema); !error.empty()) {
        return error;
    }
    if (!schemaMatches(raw)) {
        return "the kv table has an unexpected layout";
    }

    const auto prepare = [raw](const char* sql, Statement& into) {
        sqlite3_stmt* statement = nullptr;
        const bool ok =
            sqlite3_prepare_v3(raw, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) == SQLITE_OK;
        into.reset(statement);
        return ok;
    };
    const bool prepared = prepare("SELECT 1 FROM kv WHERE key = ?1", statements_.has) &&
                          prepare("SELECT type, value FROM kv WHERE key = ?1", statements_.get) &&
                          prepare(
                              "INSERT INTO kv (key, type, value) VALUES (?1, ?2, ?3) "
                              "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
                              statements_.set) &&
                          prepare("DELETE FROM kv", statements_.eraseAll) &&
                          prepare("SELECT key, type, value FROM kv ORDER BY key", statements_.all);
    if (!prepared) {
        return sqlite3_errmsg(raw);
    }
    return {};
}

void KeyValueStore::moveAside(const std::string& reason, const std::filesystem::path& walCopy) {
    statements_ = {};
    db_.reset();

    // Keep the bad file for inspection; never overwrite an earlier one from the same second.
    const std::string base = ".corrupt-" + timestamp();
    std::filesystem::path aside = withSuffix(path_, base);
    for (int n = 1; std::filesystem::exists(aside); ++n) {
        aside = withSuffix(path_, base + "-" + std::to_string(n));
    }

    std::error_code error;
    std::filesystem::rename(path_, aside, error);
    if (error) {
        log().write("Store: " + path_.string() + " is unreadable (" + reason +
                    ") and could not be moved aside (" + error.message() + "); starting a fresh store");
        std::filesystem::remove_all(path_, error);
    } else {
        log().write("Store: " + path_.string() + " is unreadable (" + reason + "); moved it to " +
                    aside.string() + " and started a fresh store");
    }
    // The journal files belong to the bad file; they would confuse a fresh database.
    if (std::filesystem::exists(walCopy, error)) {
        std::filesystem::rename(walCopy, withSuffix(aside, "-wal"), error);
    }
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const std::filesystem::path companion = withSuffix(path_, suffix);
        if (std::filesystem::exists(companion, error)) {
            const std::filesystem::path target = withSuffix(aside, suffix);
            if (std::filesystem::exists(target, error)) {
                std::filesystem::remove(companion, error);  // already kept from before the open
            } else {
                std::filesystem::rename(companion, target, error);
                if (error) {
                    std::filesystem::remove(companion, error);
                }
            }
        }
    }
}

void KeyValueStore::openFresh() {
    const std::string problem = tryOpen();
    if (problem.empty()) {
        return;
    }
    // Nowhere to write on disk: keep the game running on a store that lasts for this session.
    log().write("Store: cannot create " + path_.string() + " (" + problem + "); values will not be kept");
    const std::filesystem::path wanted = path_;
    path_ = ":memory:";
    const std::string memoryProblem = tryOpen();
    path_ = wanted;
    if (!memoryProblem.empty()) {
        statements_ = {};
        db_.reset();
        log().write("Store: no store available (" + memoryProblem + ")");
    }
}

void KeyValueStore::reportError(std::string_view action, std::string_view key) const {
    const char* message = db_ ? sqlite3_errmsg(db_.get()) : "store is closed";
    log().write("Store: " + std::string(action) + " '" + std::string(key) + "' failed: " + message);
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
        reportError("reading", key);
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

void KeyValueStore::set(std::string_view key, const StoredValue& value) {
    StatementUse use(statements_.set.get());
    if (!use) {
        return;
    }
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
                sqlite3_bind_text(statement, 3, text.data(), static_cast<int>(text.size()),
                                  SQLITE_TRANSIENT) == SQLITE_OK;
    }
    // Autocommit: the step returns only once the write is in the log file.
    if (!bound || sqlite3_step(statement) != SQLITE_DONE) {
        reportError("writing", key);
    }
}

void KeyValueStore::eraseAll() {
    StatementUse use(statements_.eraseAll.get());
    if (use && sqlite3_step(use.get()) != SQLITE_DONE) {
        reportError("erasing", "*");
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
