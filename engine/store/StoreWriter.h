// The writer of an open save: takes the changes the store queues, commits them in
// transactions, folds the write-ahead log into the file at quiet moments, retries when the
// file refuses, and writes the backup copy when asked. It owns the connection from the moment
// it starts until Stop() closes it. It runs on a thread of its own, or, where there are no
// threads (the browser), on the caller's thread each time Pump() is called.
#pragma once

#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/store/Store.h"
#include "engine/store/StoreEncoding.h"

namespace engine::store {

// Changes not yet in the file: a key maps to its new value, or to nothing when it was
// deleted. Only these are ever written, so entries that another program wrote meanwhile are
// left alone.
struct StoreChanges {
    bool clearAll = false;  // delete every entry first
    std::map<std::string, std::optional<Store::Value>, std::less<>> keys;

    bool empty() const { return !clearAll && keys.empty(); }
    size_t size() const { return keys.size() + (clearAll ? 1 : 0); }
    void Set(std::string_view key, std::optional<Store::Value> value);
    void ClearAll();
    void Add(StoreChanges&& later);  // `later` happened after these
};

// Changes on their way from the store to the thread, in the order they were made. Flat arrays
// whose memory is kept when they are emptied: once a burst has warmed two of them up, handing
// a change over neither allocates nor frees, and the thread never frees what the game's side
// allocated (which would make the two share the allocator's lock).
class ChangeLog {
public:
    enum class Kind : std::uint8_t { Set, Delete, DeleteAll, GroupStart, GroupEnd };
    struct Change {
        Kind kind;
        std::string_view key;               // Set and Delete
        std::optional<Store::Value> value;  // Set
    };

    ChangeLog();  // with room for a burst reserved
    bool empty() const { return records_.empty(); }
    void Add(Kind kind, std::string_view key = {}, const Store::Value* value = nullptr);
    void Clear();  // keeps the memory
    void Swap(ChangeLog& other) noexcept;
    size_t size() const { return records_.size(); }
    Change operator[](size_t i) const;

private:
    struct Record {
        Kind kind;
        StoreType type;
        std::uint32_t number;     // an int's or a float's bits
        size_t keyAt, keySize;    // in bytes_
        size_t textAt, textSize;  // a string value's, in bytes_
    };
    void Put(Record& r, const Store::Value* value);  // the value's fields; none for null

    std::vector<Record> records_;
    std::string bytes_;  // the keys and string values, one after another
};

class StoreWriter {
public:
    // Takes over `db` with its prepared statements and starts the thread (`threaded`), or
    // leaves the work to Pump(). `walMode`: the connection keeps a write-ahead log, to be
    // folded in.
    StoreWriter(sqlite3* db, SaveStatements statements, std::filesystem::path file, bool walMode,
                bool threaded);
    ~StoreWriter();  // Stop()
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    // The store calls these under its own lock, never the other way round. They never wait
    // for the writer: the lock they share with it is held only to add to the log, to swap the
    // log for an empty one or to note a commit, and they never take work_.
    void Queue(std::string_view key, std::optional<Store::Value> value);
    void QueueDeleteAll();
    void BeginGroup();  // changes wait until the outermost group ends, then queue as one
    void EndGroup();
    // Once every change queued so far is in the file: a consistent copy of it beside the file.
    void RequestBackup();

    bool Flush();  // waits until every change queued before the call is in; false if that failed
    bool IsSaving() const;
    // Without a thread: commits what is queued (a failed write only once its retry delay has
    // passed), then writes a backup that is due, or folds the log in after a quiet moment.
    // Never waits for another program's lock. Nothing with a thread.
    void Pump();
    std::uint64_t commitCount() const;  // transactions that reached the file
    // Writes what is queued (waiting as long for a lock as opening does) and closes the
    // connection. The number of changes that could not be written.
    size_t Stop();

private:
    // Gives the core away once the thread has worked this long without a pause: on a core it
    // shares with the game, a thread below the game's priority still keeps the core for a
    // whole time slice (a scheduler tick, 4 ms) once it has it, and the game's frame waits.
    class Turn {
    public:
        void Start();
        void Check();                  // yields when the turn is over and starts the next one
        void End() { ended_ = true; }  // never yields again

    private:
        std::chrono::steady_clock::time_point start_;
        bool ended_ = false;
    };

    std::unique_lock<std::mutex> LockQuickly();  // the callers' way to take mutex_
    void Loop();
    void Take(std::unique_lock<std::mutex>& lock);  // lets go of the lock while sorting
    void Sort(const ChangeLog& log);                // into batch_ and group_
    bool Append(ChangeLog::Kind kind, std::string_view key, const Store::Value* value);
    bool HasWork() const { return !queued_.empty() || !batch_.empty(); }  // with mutex_ held
    // Commits batch_, with what is queued taken into it, in one transaction, with the mutex
    // held by `lock` (unlocked around the disk work); false when it failed and the changes
    // stay for the next try.
    bool CommitQueued(std::unique_lock<std::mutex>& lock, bool last);
    int Commit(const StoreChanges& c);
    void Checkpoint(int mode);
    void WriteBackup();
    void Close();
    void WaitInCrashTest(std::unique_lock<std::mutex>& lock);
    void Wake(std::unique_lock<std::mutex>& lock);  // lets go of the lock, then wakes the thread

    sqlite3* db_;
    SaveStatements statements_;
    const std::filesystem::path file_;
    LockWait lockWait_;
    int walFrames_ = 0;         // pages in the log since it was last folded in (writer thread only)
    std::string failure_;       // what the last failed transaction met (writer thread only)
    int killAfterCommits_ = 0;  // a test's crash on demand; 0: never
    int commits_ = 0;
    const bool threaded_;
    std::chrono::steady_clock::duration retryDelay_;     // before the next try after a failure
    std::chrono::steady_clock::time_point retryAt_{};    // the next try, not before this
    std::chrono::steady_clock::time_point lastWrite_{};  // without a thread: for the quiet fold
    // The writer's own, touched by the thread or, without one, under work_:
    ChangeLog taken_;              // the last log taken from the store, emptied once sorted
    StoreChanges batch_;           // the next transaction: whole changes and groups
    StoreChanges group_;           // what a group still open has changed so far
    bool inGroup_ = false;         // the log taken so far ended inside a group
    std::uint64_t batchUpTo_ = 0;  // the number of the last change in batch_
    Turn turn_;
    // Without a thread: one caller at a time does the writer's work (Pump, Flush, Stop), taken
    // before mutex_. Writes never take it.
    std::mutex work_;

    mutable std::mutex mutex_;  // guards everything below
    ChangeLog queued_;          // not yet taken by the thread
    bool sleeping_ = false;     // the thread waits for work: the next change wakes it
    int groupDepth_ = 0;
    bool groupInLog_ = false;        // the open group has changed something: its start is queued
    std::uint64_t changeCount_ = 0;  // numbers every change (a group counts once, at its end)
    std::uint64_t committed_ = 0;    // the number of the last change in the file
    std::uint64_t attempts_ = 0;     // commits tried
    bool failing_ = false;           // the last commit failed; its changes are queued again
    bool backupWanted_ = false;
    std::uint64_t backupAfter_ = 0;  // the change the copy must hold
    bool stop_ = false;
    bool running_ = false;  // from the start until Stop()
    std::uint64_t commitCount_ = 0;
    size_t lost_ = 0;
    std::condition_variable wake_;     // the thread: work, or stop
    std::condition_variable written_;  // Flush: a commit was tried
    std::thread thread_;
};

}  // namespace engine::store
