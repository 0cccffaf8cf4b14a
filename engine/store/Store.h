// The persistent key-value store: named integer, float and string entries in one SQLite file
// (save.db in the data directory), mirrored in memory so that reads cost no disk access.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

enum class StoreType { Int, Float, String };  // the index of each in Store::Value

const char* StoreTypeName(StoreType type);  // "int", "float", "string"

class Store;

struct StoreOptions {
    // Above 0 the file may not grow past this many pages: a full disk on demand, for tests.
    int maxPageCount = 0;
    // After a damaged save was replaced by its backup: what the player gets back, for the
    // warning ("you return to level 4"). Optional.
    std::function<std::string(const Store& restored)> describeRestored;
    // False where there are no threads (the browser): nothing is written until Pump() or
    // Flush() is called, and neither ever waits for another program's lock.
    bool writerThread = true;
    // False: a rollback journal instead of the write-ahead log, so that between commits the
    // save is save.db alone, whole, for storage that copies files (the browser's IndexedDB).
    bool writeAheadLog = true;
};

// Guarantees:
// - Set/Delete change the in-memory copy at once and return without touching the disk; a
//   writer thread commits them within a few milliseconds (WAL, synchronous=NORMAL), many in one
//   transaction when they come fast. Flush() waits until they are in the file, and closing the
//   store writes everything that is still queued. A crash of the process may lose the changes
//   of its last few milliseconds; a power cut may lose the last few commits.
// - A write never waits for the writer: not for a commit, a retry, a backup or a fold, whether
//   the writer runs on its own thread or in Pump() on another. It hands its change over in a
//   moment and goes on, however busy the writer or the disk is.
// - The changes made while a StoreGroup is alive are committed in one transaction, never
//   split by the writer: after a crash at any moment the file holds all of them or none.
//   Groups nest (an inner one folds into the outer one) and gather every change made to the
//   store while they are open, from any thread. Outside groups each change stands alone, and
//   changes are always committed in the order they were made: the file only ever holds a
//   state the store's user had at some moment.
// - Only what this process changed is ever written: an entry that another program wrote while
//   the store was open stays in the file unless this process sets or deletes that key too (or
//   deletes all).
// - A file that is locked, read-only or full gives one error in the log ("cannot write", with
//   the system's or SQLite's reason); the store goes on from memory, retries off the caller's
//   thread and writes the queued changes once writing works again. Close() tells whether
//   every change of the run reached the file, and the log says how many did not.
// - Values come back exactly. In the file, floats are REAL and strings TEXT, so any SQLite tool
//   shows them as they are; a float that REAL would change (NaN, -0.0) is kept as its 32-bit
//   pattern under the type 'float-bits', and a string that is not valid UTF-8 or holds a NUL as
//   a blob under 'string-bytes'. Keys are any bytes; the listing sorts them bytewise. Saves of
//   the first schema (floats as bit patterns, strings as blobs) load and are converted.
// - Backup() has the writer copy the file, once the changes made so far are in, to
//   save.db.backup beside it (a consistent snapshot, renamed into place whole).
// - A file that is not a database, is damaged or is not a save is renamed to
//   save.db.corrupt-YYYYMMDD-HHMMSS (local time); the backup, when there is a good one, is
//   restored in its place, else the store starts empty. One warning says which.
// - A file written by a newer version (a higher schema number) is never moved, changed or
//   converted: the store reads what it can of it, works from memory and says so.
// - Nothing blocks on the path: a folder, FIFO, device or socket named save.db is refused at
//   once with an error naming it, and the store works from memory. A stop asked for with
//   Ctrl+C or SIGTERM ends a wait for another program's lock while opening and closing.
// - A save.db that is a symbolic link is used through its target: the log, the backup and a
//   damaged file set aside all live beside the target.
// - The write-ahead log stays small: the writer thread folds it into the file once writes
//   pause for a moment (truncating it to nothing) and whenever it passes 4 MB during a burst.
//   Closing writes what is queued without waiting for a fold: a log that still holds commits
//   stays beside the file (SQLite tools read it) and the next open folds it in; an empty one
//   is removed.
// - Another process's changes to the file (the island-store tool run while the game is
//   running) are not seen until the store is opened again.
// - Opened without a writer thread, the same holds with Pump() in the writer's place: each call
//   commits what is queued (a failed write is tried again once its delay has passed), and
//   later calls write a backup that was asked for and fold the log in after a quiet moment.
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
    static constexpr const char* kBackupSuffix = ".backup";  // save.db.backup
    static constexpr int kSchemaVersion = 2;  // PRAGMA user_version of the files we write

    // Opens (creating the directory and the file when needed) DIR/save.db. Never fails: a
    // store that cannot use its file works from memory and says so in the log.
    static std::unique_ptr<Store> Open(const std::filesystem::path& dir,
                                       const StoreOptions& options = {});
    static std::unique_ptr<Store> OpenInMemory();  // no file at all
    // Reads DIR/save.db without creating, moving or changing anything (not even the folder or
    // the write-ahead log). An absent file gives an empty store; a file that cannot be read
    // gives null and `error` says why. The store's changes are never saved. A newer
    // version's file is read as far as this version understands it (see FileSchema()).
    static std::unique_ptr<Store> OpenReadOnly(const std::filesystem::path& dir,
                                               std::string* error);

    // The game's store, one per process. The app opens it at start-up with the resolved data
    // directory; Main() before that gives a memory-only store (with a warning), so a forgotten
    // call loses progress instead of crashing or writing to the user's real save from a test.
    static Store& OpenMain(const std::filesystem::path& dir, const StoreOptions& options = {});
    static Store& Main();
    // Flushes and closes; the next Main() starts memory-only again. False when changes of
    // the run could not be saved (the log has said why and how many).
    static bool CloseMain();

    ~Store();  // Close()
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

    // Waits until every change made before the call is in the file (those of a group still
    // open are not queued yet). False (an error is in the log) when the file cannot be
    // written or the store has none.
    bool Flush();
    bool IsSaving() const;  // false while changes live in memory only
    // The writer's work on the caller's thread, for a store opened without a writer thread
    // (see the guarantees); nothing otherwise. The frame loop calls it once a frame.
    void Pump();
    // Transactions that have reached the file since the store was opened: a change of it tells
    // a copy of the file that it is out of date.
    std::uint64_t CommitCount() const;
    const std::filesystem::path& FilePath() const;  // empty for a memory-only store
    // The schema number of the file as found (above kSchemaVersion: a newer version's file,
    // which this store never writes); kSchemaVersion when there was none.
    std::int64_t FileSchema() const;

    void Backup();  // a copy of the file as it holds every change made so far (see above)

    // Writes what is still queued and lets the file go; later changes stay in memory. True
    // when every change made to a store with a file is in it (a memory-only store: always).
    bool Close();

private:
    friend class StoreGroup;
    struct Impl;
    explicit Store(std::unique_ptr<Impl> impl);
    void Write(std::string_view key, Value value);
    void BeginGroup();
    void EndGroup();

    std::unique_ptr<Impl> impl_;
};

// One step of play that must reach the file whole: every change made to `store` while this
// lives is committed in one transaction (see the guarantees above). The store must outlive it.
class StoreGroup {
public:
    explicit StoreGroup(Store& store) : store_(store) { store_.BeginGroup(); }
    ~StoreGroup() { store_.EndGroup(); }
    StoreGroup(const StoreGroup&) = delete;
    StoreGroup& operator=(const StoreGroup&) = delete;

private:
    Store& store_;
};

}  // namespace engine
