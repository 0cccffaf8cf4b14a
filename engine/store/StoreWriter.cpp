#include "engine/store/StoreWriter.h"

#include <fcntl.h>
#include <sched.h>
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

#include "engine/core/BitCast.h"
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
// The longest the thread works on a core without offering it to the game (see Turn).
constexpr auto kTurn = std::chrono::microseconds(250);
// SQLite asks the thread whether its turn is over every this many steps of a statement.
constexpr int kStepsBetweenTurnChecks = 1000;
// A caller who finds the lock taken tries this many times (a few microseconds) before it sleeps.
constexpr int kLockTries = 256;
// Room each change log starts with: a burst of this many changes grows no memory.
constexpr size_t kReservedChanges = 1024;
constexpr size_t kReservedBytes = 16 * 1024;

// Crash tests set this to N: the process dies by SIGKILL right after the writer's Nth commit,
// the harshest moment a player's phone can pick.
constexpr const char* kKillAfterCommitsVariable = "ISLAND_STORE_KILL_AFTER_COMMITS";

// Tells the core that this is a spin, so that it is spent cheaply.
void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__) || defined(__arm__)
    asm volatile("yield");
#endif
}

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

ChangeLog::ChangeLog() {
    records_.reserve(kReservedChanges);
    bytes_.reserve(kReservedBytes);
}

// A change of the key the last one changed takes its place: the coin count, changed on every
// sale, keeps one record however fast the sales come.
void ChangeLog::Add(Kind kind, std::string_view key, const Store::Value* value) {
    const bool ofKey = kind == Kind::Set || kind == Kind::Delete;
    if (ofKey && !records_.empty()) {
        Record& last = records_.back();
        if ((last.kind == Kind::Set || last.kind == Kind::Delete) &&
            std::string_view(bytes_).substr(last.keyAt, last.keySize) == key) {
            last.kind = kind;
            Put(last, value);
            return;
        }
    }
    Record r{};
    r.kind = kind;
    r.keyAt = bytes_.size();
    r.keySize = key.size();
    bytes_.append(key);
    Put(r, value);
    records_.push_back(r);
}

void ChangeLog::Put(Record& r, const Store::Value* value) {
    if (!value) return;
    r.type = static_cast<StoreType>(value->index());
    if (const int* i = std::get_if<int>(value)) {
        r.number = BitCast<std::uint32_t>(*i);
    } else if (const float* f = std::get_if<float>(value)) {
        r.number = BitCast<std::uint32_t>(*f);
    } else {
        const std::string& text = std::get<std::string>(*value);
        r.textAt = bytes_.size();
        r.textSize = text.size();
        bytes_.append(text);
    }
}

void ChangeLog::Clear() {
    records_.clear();
    bytes_.clear();
}

void ChangeLog::Swap(ChangeLog& other) noexcept {
    records_.swap(other.records_);
    bytes_.swap(other.bytes_);
}

ChangeLog::Change ChangeLog::operator[](size_t i) const {
    const Record& r = records_[i];
    Change c{r.kind, std::string_view(bytes_).substr(r.keyAt, r.keySize), std::nullopt};
    if (r.kind != Kind::Set) return c;
    switch (r.type) {
        case StoreType::Int:
            c.value = BitCast<int>(r.number);
            break;
        case StoreType::Float:
            c.value = BitCast<float>(r.number);
            break;
        case StoreType::String:
            c.value = std::string(std::string_view(bytes_).substr(r.textAt, r.textSize));
            break;
    }
    return c;
}

void StoreWriter::Turn::Start() { start_ = std::chrono::steady_clock::now(); }

// A yield with nothing else waiting for the core returns at once.
void StoreWriter::Turn::Check() {
    if (ended_ || std::chrono::steady_clock::now() - start_ < kTurn) return;
    sched_yield();
    Start();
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
    if (threaded_) {
        // Long statements (a backup's copy, a delete-all of a large save) give the core away too.
        sqlite3_progress_handler(
            db_, kStepsBetweenTurnChecks,
            [](void* self) {
                static_cast<StoreWriter*>(self)->turn_.Check();
                return 0;
            },
            this);
    } else {
        turn_.End();  // on the caller's thread there is nobody to give the core to
    }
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
    std::unique_lock lock = LockQuickly();
    if (Append(value ? ChangeLog::Kind::Set : ChangeLog::Kind::Delete, key,
               value ? &*value : nullptr))
        Wake(lock);
}

void StoreWriter::QueueDeleteAll() {
    std::unique_lock lock = LockQuickly();
    if (Append(ChangeLog::Kind::DeleteAll, {}, nullptr)) Wake(lock);
}

// The thread holds the lock only to swap logs or to note a commit, far shorter than a sleep
// and a wake-up: a caller who finds it taken tries again for a moment before sleeping on it.
std::unique_lock<std::mutex> StoreWriter::LockQuickly() {
    std::unique_lock lock(mutex_, std::try_to_lock);
    for (int i = 0; i < kLockTries && !lock.owns_lock(); ++i) {
        Pause();
        lock.try_lock();
    }
    if (!lock.owns_lock()) lock.lock();
    return lock;
}

// The caller holds the lock. A group's start goes into the log with its first change, so that
// a group that changes nothing leaves no trace. True for a change that stands alone.
bool StoreWriter::Append(ChangeLog::Kind kind, std::string_view key, const Store::Value* value) {
    if (groupDepth_ > 0 && !groupInLog_) {
        queued_.Add(ChangeLog::Kind::GroupStart);
        groupInLog_ = true;
    }
    queued_.Add(kind, key, value);
    if (groupDepth_ > 0) return false;
    ++changeCount_;
    return true;
}

// Only a sleeping thread is woken, and once: during a burst it finds the next changes by
// itself when it is done with the last ones. It is woken after the lock is let go: woken while
// the caller still held it, it would take the core only to wait for the lock.
void StoreWriter::Wake(std::unique_lock<std::mutex>& lock) {
    if (killAfterCommits_ != 0) {
        wake_.notify_one();
        WaitInCrashTest(lock);
        return;
    }
    if (!sleeping_) return;
    sleeping_ = false;
    lock.unlock();
    wake_.notify_one();
}

void StoreWriter::BeginGroup() {
    std::unique_lock lock = LockQuickly();
    ++groupDepth_;
}

void StoreWriter::EndGroup() {
    std::unique_lock lock = LockQuickly();
    if (groupDepth_ == 0 || --groupDepth_ > 0 || !groupInLog_) return;
    // The thread holds a group's changes back until it has taken the group's end.
    queued_.Add(ChangeLog::Kind::GroupEnd);
    groupInLog_ = false;
    ++changeCount_;
    Wake(lock);
}

// A crash test's writer commits each change (or group) on its own before the caller goes on,
// so that the moment between any two of them is a commit it can be killed after.
void StoreWriter::WaitInCrashTest(std::unique_lock<std::mutex>& lock) {
    if (killAfterCommits_ == 0) return;
    if (!threaded_) {
        lock.unlock();  // work_ comes before mutex_
        std::lock_guard work(work_);
        lock.lock();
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
    std::unique_lock<std::mutex> work;
    if (!threaded_) work = std::unique_lock(work_);
    std::unique_lock lock(mutex_);
    if (!running_) return !HasWork() && committed_ >= changeCount_;
    const std::uint64_t target = changeCount_;
    if (!threaded_) {  // one try now, whatever the retry delay
        if (HasWork()) CommitQueued(lock, false);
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
    std::unique_lock<std::mutex> work;
    if (!threaded_) work = std::unique_lock(work_);
    {
        std::unique_lock lock(mutex_);
        if (!running_) return lost_;
        if (groupInLog_) {  // a group left open: what it holds is still the newest state
            queued_.Add(ChangeLog::Kind::GroupEnd);
            groupInLog_ = false;
            ++changeCount_;
        }
        groupDepth_ = 0;
        stop_ = true;
        if (!threaded_) {  // the thread's last round, here
            if (HasWork()) CommitQueued(lock, true);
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
    std::lock_guard work(work_);
    std::unique_lock lock(mutex_);
    if (!running_) return;
    const auto now = std::chrono::steady_clock::now();
    // One piece of disk work a call: the commit first; a backup or a fold at a later call.
    if (HasWork()) {
        if (failing_ && now < retryAt_) return;
        Take(lock);
        if (!batch_.empty()) {  // else only a group still open, not to be written yet
            CommitQueued(lock, false);
            lastWrite_ = now;
            return;
        }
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
        turn_.Check();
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
    constexpr int kWriterNice = 10;
    setpriority(PRIO_PROCESS, pid_t(syscall(SYS_gettid)), kWriterNice);
#endif
    turn_.Start();
    std::unique_lock lock(mutex_);
    for (;;) {
        if (stop_) turn_.End();  // the caller waits for us now: the core is ours
        Take(lock);
        if (batch_.empty()) {
            if (backupWanted_ && committed_ >= backupAfter_) {
                backupWanted_ = false;
                lock.unlock();
                WriteBackup();
                lock.lock();
                continue;
            }
            if (stop_) break;
            auto work = [&] { return stop_ || !queued_.empty() || backupWanted_; };
            sleeping_ = true;
            if (walFrames_ == 0) {
                wake_.wait(lock, work);
            } else if (!wake_.wait_for(lock, kQuietTime, work)) {
                sleeping_ = false;
                lock.unlock();
                Checkpoint(SQLITE_CHECKPOINT_TRUNCATE);
                lock.lock();
            }
            sleeping_ = false;
            turn_.Start();
            continue;
        }
        if (failing_ && !stop_) {
            // Writing again at once would only meet the same lock or full disk.
            if (wake_.wait_until(lock, retryAt_, [&] { return stop_; })) continue;
            turn_.Start();
        }
        CommitQueued(lock, stop_);
    }
}

bool StoreWriter::CommitQueued(std::unique_lock<std::mutex>& lock, bool last) {
    Take(lock);  // the try covers what came meanwhile (it may be what makes it fit)
    if (batch_.empty()) return true;  // only a group still open: nothing to write yet
    if (last) {  // nobody writes it after us: wait for a lock as long as opening does
        lockWait_.attempts = LockWait::kPatientAttempts;
        lockWait_.stopsBefore = StopRequest::count();
    }
    const std::uint64_t upTo = batchUpTo_;
    ++attempts_;
    lock.unlock();
    int rc = Commit(batch_);
    std::string error = rc == SQLITE_OK ? std::string() : failure_;
    if (rc == SQLITE_OK && walFrames_ >= kBurstFrames) Checkpoint(SQLITE_CHECKPOINT_PASSIVE);
    const size_t count = batch_.size();
    // On failure the batch stays and later changes are sorted in after it.
    if (rc == SQLITE_OK || last) batch_ = StoreChanges{};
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
        retryAt_ = std::chrono::steady_clock::now() + retryDelay_;
        retryDelay_ = std::min<std::chrono::steady_clock::duration>(retryDelay_ * 2, kLongestRetry);
        if (last) {
            lost_ = count;
            Log::Error("store: cannot write to " + file_.string() + " (" + error +
                       ") while closing; " + std::to_string(count) + " unsaved changes are lost");
            backupWanted_ = false;
        }
    }
    written_.notify_all();
    return rc == SQLITE_OK;
}

// Takes what the store has queued, if anything, into the next transaction. The store's side
// goes on at once in the emptied log it gets back.
void StoreWriter::Take(std::unique_lock<std::mutex>& lock) {
    if (queued_.empty()) return;
    queued_.Swap(taken_);
    const std::uint64_t upTo = changeCount_;
    lock.unlock();
    Sort(taken_);
    taken_.Clear();
    batchUpTo_ = upTo;
    lock.lock();
}

// Turns the log into the next transaction. A group's changes wait aside until its end is in
// the log: a log taken while a group is open never has the writer split it.
void StoreWriter::Sort(const ChangeLog& log) {
    constexpr size_t kChangesBetweenTurnChecks = 64;
    for (size_t i = 0; i < log.size(); ++i) {
        if (i % kChangesBetweenTurnChecks == kChangesBetweenTurnChecks - 1) turn_.Check();
        ChangeLog::Change c = log[i];
        StoreChanges& into = inGroup_ ? group_ : batch_;
        switch (c.kind) {
            case ChangeLog::Kind::Set:
            case ChangeLog::Kind::Delete:
                into.Set(c.key, std::move(c.value));
                break;
            case ChangeLog::Kind::DeleteAll:
                into.ClearAll();
                break;
            case ChangeLog::Kind::GroupStart:
                inGroup_ = true;
                break;
            case ChangeLog::Kind::GroupEnd:
                batch_.Add(std::exchange(group_, StoreChanges{}));
                inGroup_ = false;
                break;
        }
    }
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
