#include "engine/store/StoreWriter.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/StopRequest.h"

namespace engine::store {

namespace {

// The writer folds the log into the file after this long without writes...
constexpr auto kQuietTime = std::chrono::milliseconds(50);
// ...and at once when a burst has grown it past this many pages (4 MB).
constexpr int kBurstFrames = 1024;
// A write that failed is tried again after this delay, doubled up to the maximum.
constexpr auto kFirstRetry = std::chrono::milliseconds(50);
constexpr auto kLongestRetry = std::chrono::milliseconds(1000);
constexpr int kWriterNice = 10;  // the writer thread's niceness: below the game's thread

// Crash tests set this to N: the process dies by SIGKILL right after the writer's Nth commit,
// the harshest moment a player's phone can pick.
constexpr const char* kKillAfterCommitsVariable = "ISLAND_STORE_KILL_AFTER_COMMITS";

int KillAfterCommits() {
    const char* text = std::getenv(kKillAfterCommitsVariable);
    int n = 0;
    if (!text || std::from_chars(text, text + std::strlen(text), n).ec != std::errc()) return 0;
    return std::max(n, 0);
}

// The copy's bytes and its name must be on the disk before it counts as the last good one.
bool SyncPath(const std::filesystem::path& path, int flags) {
    int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

void StoreChanges::Set(std::string_view key, std::optional<Store::Value> value) {
    auto it = keys.find(key);
    if (it == keys.end())
        keys.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
}

void StoreChanges::ClearAll() {
    keys.clear();
    clearAll = true;
}

void StoreChanges::Add(StoreChanges&& later) {
    if (later.clearAll) ClearAll();
    for (auto& [key, value] : later.keys) keys.insert_or_assign(key, std::move(value));
}

void StoreChanges::PutBefore(StoreChanges&& earlier) {
    if (clearAll) return;  // a later delete-all replaces them all
    clearAll = earlier.clearAll;
    for (auto& [key, value] : earlier.keys) keys.try_emplace(key, std::move(value));
}

StoreWriter::StoreWriter(sqlite3* db, SaveStatements statements, std::filesystem::path file,
                         bool walMode, bool threaded)
    : db_(db),
      statements_(std::move(statements)),
      file_(std::move(file)),
      killAfterCommits_(KillAfterCommits()),
      threaded_(threaded),
      retryDelay_(kFirstRetry) {
    // Without a thread the game's frame would wait: a locked file is tried again later instead.
    lockWait_.attempts = threaded_ ? LockWait::kWriterAttempts : 0;
    lockWait_.Install(db_);
    if (walMode) {
        sqlite3_wal_hook(
            db_,
            [](void* self, sqlite3*, const char*, int frames) {
                static_cast<StoreWriter*>(self)->walFrames_ = frames;
                return SQLITE_OK;
            },
            this);
        // A log left by the last run is folded in at the first quiet moment.
        std::error_code ec;
        if (std::filesystem::file_size(file_.string() + "-wal", ec) > 0 && !ec) walFrames_ = 1;
    }
    running_ = true;
    if (threaded_) thread_ = std::thread([this] { Loop(); });
}

StoreWriter::~StoreWriter() { Stop(); }

void StoreWriter::Queue(std::string_view key, std::optional<Store::Value> value) {
    std::unique_lock lock(mutex_);
    if (groupDepth_ > 0) {
        held_.Set(key, std::move(value));
        return;
    }
    queued_.Set(key, std::move(value));
    ++changeCount_;
    Wake(lock);
}

void StoreWriter::QueueDeleteAll() {
    std::unique_lock lock(mutex_);
    if (groupDepth_ > 0) {
        held_.ClearAll();
        return;
    }
    queued_.ClearAll();
    ++changeCount_;
    Wake(lock);
}

// The thread is woken after the lock is let go: woken while the caller still held it, it
// would take the core only to wait for the lock.
void StoreWriter::Wake(std::unique_lock<std::mutex>& lock) {
    if (killAfterCommits_ != 0) {
        wake_.notify_one();
        WaitInCrashTest(lock);
        return;
    }
    lock.unlock();
    wake_.notify_one();
}

void StoreWriter::BeginGroup() {
    std::lock_guard lock(mutex_);
    ++groupDepth_;
}

void StoreWriter::EndGroup() {
    std::unique_lock lock(mutex_);
    if (groupDepth_ == 0 || --groupDepth_ > 0 || held_.empty()) return;
    // All at once: the thread takes the whole queue, so it never sees half a group.
    queued_.Add(std::exchange(held_, StoreChanges{}));
    ++changeCount_;
    Wake(lock);
}

// A crash test's writer commits each change (or group) on its own before the caller goes on,
// so that the moment between any two of them is a commit it can be killed after.
void StoreWriter::WaitInCrashTest(std::unique_lock<std::mutex>& lock) {
    if (killAfterCommits_ == 0) return;
    if (!threaded_) {
        CommitQueued(lock, false);
        return;
    }
    const std::uint64_t target = changeCount_;
    written_.wait(lock, [&] { return committed_ >= target || failing_; });
}

void StoreWriter::RequestBackup() {
    std::lock_guard lock(mutex_);
    backupWanted_ = true;
    backupAfter_ = changeCount_;
    wake_.notify_one();
}

bool StoreWriter::Flush() {
    std::unique_lock lock(mutex_);
    if (!running_) return queued_.empty() && committed_ >= changeCount_;
    const std::uint64_t target = changeCount_;
    if (!threaded_) {  // one try now, whatever the retry delay
        if (!queued_.empty()) CommitQueued(lock, false);
        return committed_ >= target;
    }
    const std::uint64_t tried = attempts_;
    // Done once the changes are in, or once a commit tried after this call has failed.
    written_.wait(lock, [&] { return committed_ >= target || (failing_ && attempts_ > tried); });
    return committed_ >= target;
}

bool StoreWriter::IsSaving() const {
    std::lock_guard lock(mutex_);
    return running_ && !failing_;
}

std::uint64_t StoreWriter::commitCount() const {
    std::lock_guard lock(mutex_);
    return commitCount_;
}

size_t StoreWriter::Stop() {
    {
        std::unique_lock lock(mutex_);
        if (!running_) return lost_;
        if (!held_.empty()) {  // a group left open: what it holds is still the newest state
            queued_.Add(std::exchange(held_, StoreChanges{}));
            ++changeCount_;
        }
        groupDepth_ = 0;
        stop_ = true;
        if (!threaded_) {  // the thread's last round, here
            if (!queued_.empty()) CommitQueued(lock, true);
            if (backupWanted_ && committed_ >= backupAfter_) {
                backupWanted_ = false;
                lock.unlock();
                WriteBackup();
            }
        }
    }
    if (threaded_) {
        wake_.notify_one();
        thread_.join();
    }
    Close();
    std::lock_guard lock(mutex_);
    running_ = false;
    return lost_;
}

void StoreWriter::Pump() {
    if (threaded_) return;
    std::unique_lock lock(mutex_);
    if (!running_) return;
    const auto now = std::chrono::steady_clock::now();
    // One piece of disk work a call: the commit first; a backup or a fold at a later call.
    if (!queued_.empty()) {
        if (failing_ && now < retryAt_) return;
        CommitQueued(lock, false);
        lastWrite_ = now;
        return;
    }
    if (backupWanted_ && committed_ >= backupAfter_) {
        backupWanted_ = false;
        lock.unlock();
        WriteBackup();
        return;
    }
    if (walFrames_ > 0 && now - lastWrite_ >= kQuietTime) {
        lock.unlock();
        Checkpoint(SQLITE_CHECKPOINT_TRUNCATE);
    }
}

int StoreWriter::Commit(const StoreChanges& c) {
    int rc = statements_.begin.Run();
    if (rc == SQLITE_OK && c.clearAll) rc = statements_.eraseAll.Run();
    for (auto it = c.keys.begin(); rc == SQLITE_OK && it != c.keys.end(); ++it) {
        rc = it->second ? statements_.Upsert(it->first, *it->second) : statements_.Erase(it->first);
    }
    if (rc == SQLITE_OK) rc = statements_.commit.Run();
    if (rc == SQLITE_OK) {
        if (killAfterCommits_ > 0 && ++commits_ == killAfterCommits_) std::raise(SIGKILL);
        return rc;
    }
    // Kept before the rollback, after which SQLite's own message would read "not an error".
    failure_ = ErrorText(db_, rc);
    if (!sqlite3_get_autocommit(db_)) statements_.rollback.Run();
    return rc;
}

// PASSIVE, during a burst, never waits for anyone and lets the log start over; TRUNCATE, at a
// quiet moment, leaves it empty.
void StoreWriter::Checkpoint(int mode) {
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, mode, nullptr, nullptr);
    if (rc == SQLITE_OK && mode == SQLITE_CHECKPOINT_TRUNCATE) walFrames_ = 0;
}

// Written under a temporary name and renamed over the last copy, so that a crash midway
// leaves the last copy as it was.
void StoreWriter::WriteBackup() {
    const std::filesystem::path copy = file_.string() + Store::kBackupSuffix;
    const std::filesystem::path fresh = copy.string() + "-new";
    std::error_code ec;
    std::filesystem::remove(fresh, ec);
    int rc = SQLITE_OK;
    Statement vacuum(db_, "VACUUM INTO ?1", rc);
    if (rc == SQLITE_OK) {
        const std::string name = fresh.string();
        BindText(vacuum.get(), 1, name);
        rc = vacuum.Run();
    }
    std::string why;
    if (rc != SQLITE_OK)
        why = ErrorText(db_, rc);
    else if (!SyncPath(fresh, O_RDONLY))
        why = std::string("cannot sync it: ") + std::strerror(errno);
    else if (std::filesystem::rename(fresh, copy, ec); ec)
        why = ec.message();
    if (why.empty()) {
        SyncPath(copy.parent_path(), O_RDONLY | O_DIRECTORY);
        return;
    }
    std::filesystem::remove(fresh, ec);
    Log::Warning("store: cannot write the backup " + copy.string() + " (" + why +
                 "); the previous copy stays");
}

void StoreWriter::Loop() {
#ifdef __linux__
    // Below the game's own thread: on a core they share, a commit waits for the game's frame
    // to sleep instead of holding up a frame (nice 10: about a tenth of a busy core).
    setpriority(PRIO_PROCESS, pid_t(syscall(SYS_gettid)), kWriterNice);
#endif
    std::unique_lock lock(mutex_);
    for (;;) {
        if (queued_.empty()) {
            if (backupWanted_ && committed_ >= backupAfter_) {
                backupWanted_ = false;
                lock.unlock();
                WriteBackup();
                lock.lock();
                continue;
            }
            if (stop_) break;
            if (walFrames_ == 0) {
                wake_.wait(lock, [&] { return stop_ || !queued_.empty() || backupWanted_; });
            } else if (!wake_.wait_for(lock, kQuietTime, [&] {
                           return stop_ || !queued_.empty() || backupWanted_;
                       })) {
                lock.unlock();
                Checkpoint(SQLITE_CHECKPOINT_TRUNCATE);
                lock.lock();
            }
            continue;
        }
        // Writing again at once would only meet the same lock or full disk.
        if (failing_ && !stop_ && wake_.wait_until(lock, retryAt_, [&] { return stop_; })) continue;
        CommitQueued(lock, stop_);
    }
}

bool StoreWriter::CommitQueued(std::unique_lock<std::mutex>& lock, bool last) {
    if (last) {  // nobody writes it after us: wait for a lock as long as opening does
        lockWait_.attempts = LockWait::kPatientAttempts;
        lockWait_.stopsBefore = StopRequest::count();
    }
    StoreChanges batch = std::exchange(queued_, StoreChanges{});
    const std::uint64_t upTo = changeCount_;
    ++attempts_;
    lock.unlock();
    int rc = Commit(batch);
    std::string error = rc == SQLITE_OK ? std::string() : failure_;
    if (rc == SQLITE_OK && walFrames_ >= kBurstFrames) Checkpoint(SQLITE_CHECKPOINT_PASSIVE);
    const size_t count = batch.size();
    if (rc == SQLITE_OK) batch = StoreChanges{};  // freed before locking: the game may be waiting
    lock.lock();
    if (rc == SQLITE_OK) {
        committed_ = upTo;
        ++commitCount_;
        if (failing_) Log::Message("store: writing to " + file_.string() + " works again");
        failing_ = false;
        retryDelay_ = kFirstRetry;
    } else {
        if (!failing_) {
            Log::Error("store: cannot write to " + file_.string() + " (" + error +
                       "); changes are kept in memory and written once writing works again");
        }
        failing_ = true;
        queued_.PutBefore(std::move(batch));
        retryAt_ = std::chrono::steady_clock::now() + retryDelay_;
        retryDelay_ = std::min<std::chrono::steady_clock::duration>(retryDelay_ * 2, kLongestRetry);
        if (last) {
            lost_ = count;
            Log::Error("store: cannot write to " + file_.string() + " (" + error +
                       ") while closing; " + std::to_string(count) + " unsaved changes are lost");
            queued_ = StoreChanges{};
            backupWanted_ = false;
        }
    }
    written_.notify_all();
    return rc == SQLITE_OK;
}

void StoreWriter::Close() {
    statements_.Reset();
    // An empty log is removed at once. One that still holds commits stays beside the file
    // (every SQLite tool reads it) and is folded in by the next open: folding it in now would
    // make quitting wait for the disk, tens of milliseconds when it is busy.
    if (db_ && walFrames_ > 0) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
}

}  // namespace engine::store
