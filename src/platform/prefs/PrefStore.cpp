#include "platform/prefs/PrefStore.h"

#include <sqlite3.h>

#include <bit>
#include <ctime>
#include <limits>
#include <system_error>

#include "platform/core/Log.h"

namespace engine {
namespace {

// One row per key. The value keeps the SQLite type it was written with: INTEGER for an int, REAL
// for a float (a float widens to a double and back without loss), TEXT for a string. SQLite has no
// NaN and stores it as NULL, which reads back as a NaN float. STRICT with ANY keeps every value
// exactly as bound, with no type coercion.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value ANY) STRICT, WITHOUT ROWID";

std::string quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

std::string utc_timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

void bind_text(sqlite3_stmt* statement, int index, std::string_view text) {
    // An empty view may have no data pointer, which SQLite would bind as NULL instead of "".
    sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

bool same_value(int32_t a, int32_t b) { return a == b; }
// Bit for bit, so that -0 replaces 0 and a NaN rewritten unchanged is no change.
bool same_value(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
bool same_value(const std::string& a, std::string_view b) { return a == b; }

/// Moves a file that cannot be read to "<name>.corrupt-<UTC timestamp>", so that the player's old
/// progress is kept for a look and never overwritten. (SQLite has already removed its log and index
/// files when it closed the connection that failed.)
bool move_aside(const std::filesystem::path& file, std::filesystem::path& aside, std::string& error) {
    std::error_code ec;
    const std::string base = file.string() + ".corrupt-" + utc_timestamp();
    aside = base;
    // Two damaged files within one second must not overwrite the first one kept.
    for (int n = 2; std::filesystem::exists(aside, ec); ++n) aside = base + "-" + std::to_string(n);
    std::filesystem::rename(file, aside, ec);
    if (!ec) return true;
    error = ec.message();
    return false;
}

}  // namespace

// ---- The SQLite side --------------------------------------------------------------------------

struct PrefStore::Database {
    std::filesystem::path path;
    sqlite3* db = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* end = nullptr;
    sqlite3_stmt* rollback = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* remove_all = nullptr;

    explicit Database(std::filesystem::path file) : path(std::move(file)) {}
    ~Database() { close(); }

    bool fail(std::string& error) const {
        error = db ? sqlite3_errmsg(db) : "out of memory";
        const int code = db ? sqlite3_errcode(db) & 0xff : SQLITE_NOMEM;
        locked = code == SQLITE_BUSY || code == SQLITE_LOCKED;
        return false;
    }

    /// The last failure was another running copy of the game holding the file: it is not
    /// damaged, so it must never be moved aside.
    bool busy() const { return locked; }
    mutable bool locked = false;

    bool exec(const char* sql, std::string& error) const {
        return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK || fail(error);
    }

    /// The first column of the first row of a pragma's answer.
    bool query_text(const char* sql, std::string& answer, std::string& error) const {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return fail(error);
        const int rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            answer = text ? text : "";
        }
        const bool ok = rc == SQLITE_ROW || rc == SQLITE_DONE || fail(error);
        sqlite3_finalize(statement);
        return ok;
    }

    bool prepare(const char* sql, sqlite3_stmt*& statement, std::string& error) const {
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) == SQLITE_OK ||
               fail(error);
    }

    /// Opens the connection, makes the table and prepares the statements of the commits. Closes
    /// again on failure.
    bool open(std::string& error) {
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
            fail(error);
            close();
            return false;
        }
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 2000);
        // WAL with synchronous=NORMAL: a commit is one append to the log, safe against a killed
        // process (not against a power cut) and cheap enough to do once per frame.
        std::string mode;
        const bool ok = query_text("PRAGMA journal_mode=WAL", mode, error) &&
                        exec("PRAGMA synchronous=NORMAL", error) && exec(kCreateTable, error) &&
                        prepare("BEGIN IMMEDIATE", begin, error) && prepare("COMMIT", end, error) &&
                        prepare("ROLLBACK", rollback, error) &&
                        prepare(
                            "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                            "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                            upsert, error) &&
                        prepare("DELETE FROM prefs WHERE key = ?1", remove, error) &&
                        prepare("DELETE FROM prefs", remove_all, error);
        if (!ok) {
            close();
            return false;
        }
        if (mode != "wal") {
            log_warning(
                "preference store: {} stays in journal mode \"{}\" (no WAL on this file system); "
                "commits are slower but still whole",
                quoted(path), mode);
        }
        return true;
    }

    void close() {
        for (sqlite3_stmt** statement : {&begin, &end, &rollback, &upsert, &remove, &remove_all}) {
            sqlite3_finalize(*statement);
            *statement = nullptr;
        }
        sqlite3_close(db);
        db = nullptr;
    }

    /// True once the connection is closed, or when its file was removed or replaced on disk: SQLite
    /// would go on writing into the removed file without a word, and the progress would be gone at quit.
    bool is_gone() const {
        if (!db) return true;
        int moved = 0;
        return sqlite3_file_control(db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved != 0;
    }

    bool load(std::map<std::string, Value, std::less<>>& values, std::string& error) const {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &statement, nullptr) != SQLITE_OK)
            return fail(error);
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            const auto* key_text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            std::string key(key_text ? key_text : "", sqlite3_column_bytes(statement, 0));
            switch (sqlite3_column_type(statement, 1)) {
                case SQLITE_INTEGER: {
                    const sqlite3_int64 number = sqlite3_column_int64(statement, 1);
                    if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max()) {
                        log_warning(
                            "preference store: {}, key \"{}\": {} is no int32; the key reads as "
                            "absent",
                            quoted(path), key, number);
                    } else {
                        values.emplace(std::move(key), static_cast<int32_t>(number));
                    }
                    break;
                }
                case SQLITE_FLOAT:
                    values.emplace(std::move(key), static_cast<float>(sqlite3_column_double(statement, 1)));
                    break;
                case SQLITE_TEXT: {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
                    values.emplace(std::move(key), std::string(text, sqlite3_column_bytes(statement, 1)));
                    break;
                }
                case SQLITE_NULL:
                    values.emplace(std::move(key), std::numeric_limits<float>::quiet_NaN());
                    break;
                default:
                    log_warning("preference store: {}, key \"{}\" holds a blob; the key reads as absent", quoted(path),
                                key);
            }
        }
        const bool ok = rc == SQLITE_DONE || fail(error);
        sqlite3_finalize(statement);
        return ok;
    }

    bool run(sqlite3_stmt* statement, std::string& error) const {
        const int rc = sqlite3_step(statement);
        const bool ok = rc == SQLITE_DONE || fail(error);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return ok;
    }

    bool write(std::string_view key, const Value& value, std::string& error) const {
        bind_text(upsert, 1, key);
        if (const auto* number = std::get_if<int32_t>(&value)) {
            sqlite3_bind_int(upsert, 2, *number);
        } else if (const auto* real = std::get_if<float>(&value)) {
            sqlite3_bind_double(upsert, 2, *real);
        } else {
            bind_text(upsert, 2, std::get<std::string>(value));
        }
        return run(upsert, error);
    }

    bool erase(std::string_view key, std::string& error) const {
        bind_text(remove, 1, key);
        return run(remove, error);
    }
};

// ---- Opening ------------------------------------------------------------------------------------

PrefStore::PrefStore(std::unique_ptr<Database> database) : database_(std::move(database)) {}

PrefStore::~PrefStore() {
    if (has_pending_writes()) commit();
}

std::unique_ptr<PrefStore> PrefStore::in_memory() { return std::unique_ptr<PrefStore>(new PrefStore(nullptr)); }

std::unique_ptr<PrefStore> PrefStore::open_file(const std::filesystem::path& path) {
    std::unique_ptr<PrefStore> store(new PrefStore(nullptr));
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    std::error_code ec;
    // The application makes the data folder; without it the game still runs, from defaults.
    if (!std::filesystem::is_directory(folder, ec)) {
        log_error(
            "preference store: folder {} does not exist, so {} is not opened; progress made in this "
            "run will not be saved",
            quoted(folder), quoted(path));
        return store;
    }

    auto database = std::make_unique<Database>(path);
    std::string error;
    if (database->open(error) && database->load(store->values_, error)) {
        log_debug("preference store: opened {} with {} keys", quoted(path), store->values_.size());
        store->database_ = std::move(database);
        return store;
    }
    if (database->busy()) {
        log_error(
            "preference store: {} is in use by another process ({}); this run keeps its progress in "
            "memory only",
            quoted(path), error);
        database->close();
        store->values_.clear();
        return store;
    }
    database->close();
    store->values_.clear();

    if (!std::filesystem::exists(path, ec)) {
        log_error("preference store: cannot create {}: {}; progress made in this run will not be saved", quoted(path),
                  error);
        return store;
    }
    std::filesystem::path aside;
    std::string move_error;
    if (!move_aside(path, aside, move_error)) {
        log_error(
            "preference store: cannot read {} ({}) nor move it aside to {} ({}); progress made in this "
            "run will not be saved",
            quoted(path), error, quoted(aside), move_error);
        return store;
    }
    log_error("preference store: cannot read {} ({}); moved it aside to {} and starting from defaults", quoted(path),
              error, quoted(aside));
    if (!database->open(error)) {
        log_error("preference store: cannot create {}: {}; progress made in this run will not be saved", quoted(path),
                  error);
        return store;
    }
    store->database_ = std::move(database);
    return store;
}

// ---- Values -------------------------------------------------------------------------------------

template <class T>
const T* PrefStore::find(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

int32_t PrefStore::get_int(std::string_view key, int32_t default_value) const {
    const auto* value = find<int32_t>(key);
    return value ? *value : default_value;
}

float PrefStore::get_float(std::string_view key, float default_value) const {
    const auto* value = find<float>(key);
    return value ? *value : default_value;
}

std::string PrefStore::get_string(std::string_view key, std::string_view default_value) const {
    const auto* value = find<std::string>(key);
    return value ? *value : std::string(default_value);
}

bool PrefStore::has_key(std::string_view key) const { return values_.find(key) != values_.end(); }

void PrefStore::for_each(const std::function<void(const std::string& key, const Value& value)>& visit) const {
    for (const auto& [key, value] : values_) visit(key, value);
}

template <class T, class V>
void PrefStore::store(std::string_view key, V value) {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), T(value));
    } else {
        // The menus write some keys every frame with the value they already hold; that is no change
        // and must not cost a transaction.
        if (const T* old = std::get_if<T>(&it->second); old && same_value(*old, value)) return;
        it->second = T(value);
    }
    mark_changed(key);
}

void PrefStore::set_int(std::string_view key, int32_t value) { store<int32_t>(key, value); }
void PrefStore::set_float(std::string_view key, float value) { store<float>(key, value); }
void PrefStore::set_string(std::string_view key, std::string_view value) { store<std::string>(key, value); }

void PrefStore::delete_key(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    mark_changed(key);
}

void PrefStore::delete_all() {
    if (values_.empty()) return;
    values_.clear();
    changed_.clear();
    cleared_ = true;
}

void PrefStore::mark_changed(std::string_view key) {
    if (changed_.find(key) == changed_.end()) changed_.emplace(key);
}

// ---- Commits ------------------------------------------------------------------------------------

bool PrefStore::has_pending_writes() const { return cleared_ || !changed_.empty(); }

void PrefStore::clear_pending() {
    changed_.clear();
    cleared_ = false;
}

void PrefStore::save() { commit(); }

bool PrefStore::commit() {
    if (!has_pending_writes()) return false;
    if (database_) {
        std::string error;
        if (!write_pending(error)) {
            if (error.empty()) error = "unknown error";
            if (error != failure_) {
                log_error(
                    "preference store: cannot save to {}: {}; the changes stay pending for the next "
                    "commit",
                    quoted(database_->path), error);
            }
            failure_ = error;
            return false;
        }
        if (!failure_.empty()) {
            log_info("preference store: saved to {} again", quoted(database_->path));
            failure_.clear();
        }
    }
    clear_pending();
    return true;
}

bool PrefStore::reopen_if_gone(std::string& error) {
    if (!database_->is_gone()) return true;
    if (database_->db) {
        log_error(
            "preference store: {} was removed or replaced while the game ran; writing every value to a "
            "new file there",
            quoted(database_->path));
        database_->close();
        cleared_ = true;
        changed_.clear();
        for (const auto& entry : values_) changed_.insert(entry.first);
    }
    return database_->open(error);
}

bool PrefStore::write_pending(std::string& error) {
    if (!reopen_if_gone(error)) return false;
    const Database& database = *database_;
    bool ok = database.run(database.begin, error);
    if (ok && cleared_) ok = database.run(database.remove_all, error);
    for (auto key = changed_.begin(); ok && key != changed_.end(); ++key) {
        const auto value = values_.find(*key);
        ok = value == values_.end() ? database.erase(*key, error) : database.write(*key, value->second, error);
    }
    if (ok) ok = database.run(database.end, error);
    if (!ok && !sqlite3_get_autocommit(database.db)) {
        std::string ignored;
        database.run(database.rollback, ignored);
    }
    return ok;
}

}  // namespace engine
