// The preference store: the game's progress as typed key/value pairs (int32, float, string).
//
// Every read and write goes to an in-memory map at once; the writes of a frame reach the SQLite
// database in the user's data folder in one transaction when the frame loop calls commit() at the
// end of the frame, on pause and on quit. A kill loses at most the frame being committed, and the
// database is always either the previous frame or the new one, never half of it.
//
// Main thread only. The frame loop, the game's components and the commits all run on the main
// thread, so the store takes no locks; a worker thread that needs a value or a write hands the work
// to the main thread first.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class PrefStore {
public:
    /// Opens (or creates) the database file. A file that cannot be opened or read is moved aside to
    /// "<name>.corrupt-<UTC timestamp>" with a log line naming both files, and the store starts empty.
    /// A missing folder is logged and gives a store that keeps its values in memory only.
    static std::unique_ptr<PrefStore> open_file(const std::filesystem::path& path);
    /// A store that never touches the disk (tests).
    static std::unique_ptr<PrefStore> in_memory();

    /// Commits what is still pending, so that a store closed without a last commit loses nothing.
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    /// The value stored under `key`, or `default_value` when the key is absent or holds another type.
    int32_t get_int(std::string_view key, int32_t default_value = 0) const;
    float get_float(std::string_view key, float default_value = 0.0f) const;
    std::string get_string(std::string_view key, std::string_view default_value = {}) const;
    bool has_key(std::string_view key) const;

    /// Stores the value (replacing a value of any type). Writing the value a key already holds
    /// changes nothing and leaves nothing to commit.
    void set_int(std::string_view key, int32_t value);
    void set_float(std::string_view key, float value);
    void set_string(std::string_view key, std::string_view value);
    void delete_key(std::string_view key);
    void delete_all();

    /// A stored value as it is kept: one of the three types.
    using Value = std::variant<int32_t, float, std::string>;
    /// Every stored key, in key order.
    void for_each(const std::function<void(const std::string& key, const Value& value)>& visit) const;

    /// Explicit save: commits pending writes now.
    void save();
    /// Commits the writes made since the last commit in one transaction; does nothing at all when
    /// nothing changed. Returns true if it committed (a store without a file just accepts them).
    /// A failed commit is logged and its writes stay pending for the next one.
    bool commit();
    bool has_pending_writes() const;

private:
    struct Database;

    explicit PrefStore(std::unique_ptr<Database> database);

    template <class T>
    const T* find(std::string_view key) const;
    template <class T, class V>
    void store(std::string_view key, V value);
    void mark_changed(std::string_view key);
    void clear_pending();
    bool write_pending(std::string& error);
    bool reopen_if_gone(std::string& error);

    std::map<std::string, Value, std::less<>> values_;
    /// Keys set or deleted since the last commit; a deleted key is one no longer in values_.
    std::set<std::string, std::less<>> changed_;
    /// delete_all() since the last commit: the table is emptied before changed_ is written.
    bool cleared_ = false;
    std::unique_ptr<Database> database_;
    /// The error of the failing commits in a row, so that a full disk logs once, not every frame.
    std::string failure_;
};

}  // namespace engine
