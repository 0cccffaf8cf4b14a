#include "engine/store/WalCheckpointer.h"

#include <sqlite3.h>

#include <chrono>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Commits that arrive one by one get their checkpoint after this quiet time.
constexpr auto kIdleDelay = std::chrono::milliseconds(250);

}  // namespace

WalCheckpointer::WalCheckpointer(std::filesystem::path dbFile)
    : file_(std::move(dbFile)), thread_([this] { Run(); }) {}

WalCheckpointer::~WalCheckpointer() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void WalCheckpointer::NoteCommit() {
    // Notifying without the lock can lose a wake-up; the idle timeout picks it up then.
    if (pending_.fetch_add(1, std::memory_order_relaxed) + 1 == kCommitsPerCheckpoint) wake_.notify_one();
}

void WalCheckpointer::Run() {
    sqlite3* db = nullptr;
    // Its own connection: a connection must not be shared with the game's thread mid-statement.
    if (sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        Log::Warning("store: background checkpoints are off (" + std::string(sqlite3_errmsg(db)) +
                     "); the write-ahead log is folded in when the store closes");
        sqlite3_close(db);
        return;
    }
    // A connection that has never read the file does not know it is in WAL mode, and its
    // checkpoints would do nothing.
    sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
    std::unique_lock lock(mutex_);
    while (!stop_) {
        wake_.wait_for(lock, kIdleDelay, [this] { return stop_ || pending_.load() >= kCommitsPerCheckpoint; });
        if (stop_) break;
        if (pending_.exchange(0) == 0) continue;
        lock.unlock();
        // PASSIVE never waits for the writer; whatever it cannot copy now goes next time.
        // The log starts over when a write finds it fully copied, so writes that come faster
        // than a pass (a few milliseconds) make it grow until they pause. Forcing a restart
        // would hold the writer for an fsync of everything written meanwhile: tens of ms.
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        lock.lock();
    }
    lock.unlock();
    sqlite3_close(db);  // the store's own connection closes last and folds in the rest
}

}  // namespace engine
