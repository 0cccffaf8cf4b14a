// The persistent key-value store: named integer, float and string entries in one SQLite file
// (save.db in the data directory), mirrored in memory so that reads cost no disk access.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

enum class StoreType { Int, Float, String };  // the index of each in Store::Value

const char* StoreTypeName(StoreType type);  // "int", "float", "string"

struct StoreOptions {
    // true: the write-ahead log is checkpointed on a background thread; false: SQLite's own
    // automatic checkpoints, which stall one commit in about a thousand (benchmark baseline).
    bool backgroundCheckpoint = true;
    // Above 0 the file may not grow past this many pages: a full disk on demand, for tests.
    int maxPageCount = 0;
};

// Guarantees:
// - Every Set/Delete is committed to the file before it returns (WAL, synchronous=NORMAL: it
//   survives a crash of the process; a power cut may lose the last few commits).
// - Values come back exactly. Floats are stored as their 32-bit pattern (an SQL REAL would turn
//   NaN into NULL and may fold -0.0 into 0), so NaN payloads and -0.0 survive. Strings are
//   stored as blobs: any bytes, NUL included. Keys are any bytes; the listing sorts them bytewise.
// - A file that is not a database, is damaged, is not a save or comes from a newer version is
//   renamed to save.db.corrupt-YYYYMMDD-HHMMSS (local time) with a warning, and the store
//   starts empty. A file that cannot be written (read-only, disk full) gives one error in the
//   log; the store goes on from memory and writes everything back once writing works again.
// - Commits append to the write-ahead log; a background thread copies it into the file (its
//   own connection, never blocking a commit). Writes faster than one every few milliseconds
//   make the log grow until they pause; it then starts over and shrinks back to 4 MB, and
//   closing the store folds it in and removes it.
// - One process at a time: another process's changes to the file (the island-store tool run
//   while the game is running) are not seen until the store is opened again.
// All member functions lock; the store may be used from any thread.
class Store {
public:
    using Value = std::variant<int, float, std::string>;
    struct Entry {
        std::string key;
        Value value;
        StoreType type() const { return static_cast<StoreType>(value.index()); }
    };

    static constexpr const char* kFileName = "save.db";
    static constexpr int kSchemaVersion = 1;  // PRAGMA user_version of the files we write

    // Opens (creating the directory and the file when needed) DIR/save.db. Never fails: a
    // store that cannot use its file works from memory and says so in the log.
    static std::unique_ptr<Store> Open(const std::filesystem::path& dir, const StoreOptions& options = {});
    static std::unique_ptr<Store> OpenInMemory();  // no file at all

    // The game's store, one per process. The app opens it at start-up with the resolved data
    // directory; Main() before that gives a memory-only store (with a warning), so a forgotten
    // call loses progress instead of crashing or writing to the user's real save from a test.
    static Store& OpenMain(const std::filesystem::path& dir, const StoreOptions& options = {});
    static Store& Main();
    static void CloseMain();  // flushes and closes; the next Main() starts memory-only again

    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // The stored value, or `fallback` when the key is absent or holds another type.
    int GetInt(std::string_view key, int fallback) const;
    float GetFloat(std::string_view key, float fallback) const;
    std::string GetString(std::string_view key, std::string_view fallback) const;
    std::optional<Value> Get(std::string_view key) const;  // any type; empty when absent
    bool HasKey(std::string_view key) const;

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);  // absent: nothing happens
    void DeleteAll();

    std::vector<Entry> Entries() const;  // every entry, sorted by key

    bool IsSaving() const;                          // false while changes live in memory only
    const std::filesystem::path& FilePath() const;  // empty for a memory-only store

private:
    struct Impl;
    explicit Store(std::unique_ptr<Impl> impl);
    void Write(std::string_view key, Value value);

    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
