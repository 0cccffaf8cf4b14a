// Sections (each opens with a "// ---- " line):
//   Probing the path       what save.db is, found without blocking, before SQLite opens it
//   Opening the file       Store::Impl: checking, setting up and loading a save; the
//                          read-only and newer-version fallbacks
//   Damaged files          setting a file aside, restoring the backup in its place
//   The public functions   Open*, Main, Close, reads, writes, groups
// The row format is in StoreEncoding, the writer thread in StoreWriter.
#include "engine/store/Store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/StopRequest.h"
#include "engine/store/DataDir.h"
#include "engine/store/StoreEncoding.h"
#include "engine/store/StoreWriter.h"

namespace engine {

using namespace store;

namespace {

// ---- Probing the path ----

struct Probe {
    enum class Kind { Missing, File, NotAFile, Unreadable } kind = Kind::Missing;
    std::string why;          // for NotAFile and Unreadable
    std::int64_t schema = 0;  // the user_version in an SQLite file's header; 0 when none
};

// Non-blocking, so that a FIFO with no writer returns at once; fstat then refuses it. SQLite
// itself would open a FIFO and wait for a writer forever.
Probe ProbePath(const std::filesystem::path& path) {
    Probe p;
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        int e = errno;
        if (e == ENOENT) return p;
        p.kind = e == ENXIO ? Probe::Kind::NotAFile : Probe::Kind::Unreadable;
        p.why = e == ENXIO ? "it is a socket, not a file" : std::strerror(e);
        return p;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        p.kind = Probe::Kind::Unreadable;
        p.why = std::strerror(errno);
    } else if (S_ISDIR(st.st_mode)) {
        p.kind = Probe::Kind::NotAFile;
        p.why = "it is a folder, not a file";
    } else if (S_ISFIFO(st.st_mode)) {
        p.kind = Probe::Kind::NotAFile;
        p.why = "it is a FIFO, not a file";
    } else if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) {
        p.kind = Probe::Kind::NotAFile;
        p.why = "it is a device, not a file";
    } else if (!S_ISREG(st.st_mode)) {
        p.kind = Probe::Kind::NotAFile;
        p.why = "it is not a regular file";
    } else {
        p.kind = Probe::Kind::File;
        // The header holds the schema number at byte 60, big-endian: a newer version's file is
        // known before SQLite opens it for writing (which could already change it).
        unsigned char header[100];
        ssize_t n = ::pread(fd, header, sizeof header, 0);
        if (n == static_cast<ssize_t>(sizeof header) &&
            std::memcmp(header, "SQLite format 3", 16) == 0) {
            p.schema =
                std::int32_t(std::uint32_t(header[60]) << 24 | std::uint32_t(header[61]) << 16 |
                             std::uint32_t(header[62]) << 8 | std::uint32_t(header[63]));
        }
    }
    ::close(fd);
    return p;
}

// DIR/save.db, absolute (so that no folder name can ever be taken for an SQLite URI), and
// through a symbolic link to its target: SQLite keeps the log beside the target.
std::filesystem::path SavePath(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(dir, ec);
    std::filesystem::path file = (ec ? dir : absolute) / Store::kFileName;
    if (std::filesystem::is_symlink(file, ec)) {
        std::filesystem::path target = std::filesystem::weakly_canonical(file, ec);
        if (!ec && !target.empty()) return target;
    }
    return file;
}

std::string UriPath(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '_' || c == '-' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string LocalStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

std::string NewerText(std::int64_t schema) {
    return "it was written by a newer version of the game (schema " + std::to_string(schema) +
           ", this version's is " + std::to_string(Store::kSchemaVersion) + ")";
}

// Long work while opening (checking a large file) gives way to a stop.
int StopProgress(void*) { return StopRequest::pending() ? 1 : 0; }

enum class OpenResult { Ok, Unusable, Refused, Newer };

}  // namespace

const char* StoreTypeName(StoreType type) {
    switch (type) {
        case StoreType::Int:
            return "int";
        case StoreType::Float:
            return "float";
        case StoreType::String:
            return "string";
    }
    return "int";
}

// ---- Opening the file ----

struct Store::Impl {
    std::filesystem::path file;
    StoreOptions options;
    sqlite3* db = nullptr;                     // while opening only; then the writer's
    bool walMode = false;                      // of the connection OpenWritable left open
    std::int64_t schema = kSchemaVersion;      // of the file being read
    std::int64_t fileSchema = kSchemaVersion;  // as found, for FileSchema()
    LockWait lockWait;
    std::string failure;       // what the last failed statement met
    std::string restoredNote;  // the warning of a restore, said once the store exists

    mutable std::mutex mutex;  // guards everything below
    std::map<std::string, Value, std::less<>> mirror;
    std::unique_ptr<StoreWriter> writer;
    bool wantsFile = false;    // opened on a file: changes that cannot go there are lost ones
    std::string whyNotSaving;  // when a file was wanted but no writer runs
    StoreChanges unwritten;    // the changes of such a store
    std::uint64_t closedCommits = 0;  // the writer's count, once it has stopped

    ~Impl() { CloseConnection(); }

    // The entry's value when it holds a T; the caller holds the mutex.
    template <typename T>
    const T* Find(std::string_view key) const {
        auto it = mirror.find(key);
        return it == mirror.end() ? nullptr : std::get_if<T>(&it->second);
    }

    void CloseConnection(bool keepLog = false) {
        if (!db) return;
        // A newer version's log is its own business: never fold it into its file.
        if (keepLog) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_close_v2(db);
        db = nullptr;
    }

    std::string Error(int rc) const { return ErrorText(db, rc); }

    // Why SQLite opened the file read-only: the system's answer to opening it for writing.
    std::string WhyReadOnly() const {
        int fd = ::open(file.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd >= 0) {
            ::close(fd);
            // The file may be written, its folder not: SQLite needs room for its log beside it.
            if (::access(file.parent_path().c_str(), W_OK) != 0) {
                return std::string("its folder cannot be written: ") + std::strerror(errno);
            }
            return sqlite3_errstr(SQLITE_READONLY);
        }
        return std::strerror(errno);
    }

    // Opens the file for reading and writing, checks it and loads it. On anything but Ok,
    // `why` says what happened and the connection is closed.
    OpenResult OpenWritable(std::string& why, SaveStatements& statements) {
        auto fail = [&](int rc, const std::string& what) {
            const bool stopped =
                rc == SQLITE_INTERRUPT || ((rc & 0xff) == SQLITE_BUSY && lockWait.Stopped());
            why = what + ": " +
                  (stopped ? "stopped by " + std::string(StopRequest::signalName()) : Error(rc));
            OpenResult r = IsDamage(rc) ? OpenResult::Unusable : OpenResult::Refused;
            statements.Reset();
            CloseConnection();
            mirror.clear();
            return r;
        };
        auto unusable = [&](std::string what) {
            why = std::move(what);
            statements.Reset();
            CloseConnection();
            mirror.clear();
            return OpenResult::Unusable;
        };
        int rc =
            sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) return fail(rc, "cannot open it");
        sqlite3_extended_result_codes(db, 1);
        if (sqlite3_db_readonly(db, "main") == 1) {
            why = "cannot write it: " + WhyReadOnly();
            CloseConnection();
            return OpenResult::Refused;
        }
        lockWait.attempts = LockWait::kPatientAttempts;
        lockWait.stopsBefore = -1;
        lockWait.Install(db);
        sqlite3_progress_handler(db, 1000, StopProgress, nullptr);

        std::int64_t version = 0;
        if ((rc = QueryInt(db, "PRAGMA user_version", version)) != SQLITE_OK)
            return fail(rc, "cannot read it");
        fileSchema = version == 0 ? kSchemaVersion : version;
        if (version > kSchemaVersion) {  // the header said otherwise: the number was in its log
            why = NewerText(version);
            CloseConnection(true);
            return OpenResult::Newer;
        }
        if (version == 0) {
            std::int64_t objects = 0;
            if ((rc = QueryInt(db, "SELECT count(*) FROM sqlite_schema", objects)) != SQLITE_OK)
                return fail(rc, "cannot read it");
            if (objects > 0) return unusable("it is a database but not a save file");
        } else {
            std::string check;
            if ((rc = QueryText(db, "PRAGMA quick_check", check)) != SQLITE_OK)
                return fail(rc, "cannot check it");
            if (check != "ok") return unusable("it is damaged (" + check + ")");
            // Before anything is changed, so that a file set aside is exactly as we found it.
            if ((rc = statements.Prepare(db)) != SQLITE_OK)
                return unusable("its table is not a save table (" + Error(rc) + ")");
        }

        std::string mode;
        const char* journal =
            options.writeAheadLog ? "PRAGMA journal_mode = WAL" : "PRAGMA journal_mode = DELETE";
        if ((rc = QueryText(db, journal, mode)) != SQLITE_OK) return fail(rc, "cannot set it up");
        if (options.writeAheadLog && mode != "wal")
            Log::Warning("store: " + file.string() + " runs without a write-ahead log (" + mode +
                         ")");
        if ((rc = Exec(db, "PRAGMA synchronous = NORMAL")) != SQLITE_OK)
            return fail(rc, "cannot set it up");
        // When the log starts over after a burst of writes, its file shrinks back to this.
        if ((rc = Exec(db, "PRAGMA journal_size_limit = 4194304")) != SQLITE_OK)
            return fail(rc, "cannot set it up");
        // The writer folds the log in itself, at quiet moments.
        if ((rc = Exec(db, "PRAGMA wal_autocheckpoint = 0")) != SQLITE_OK)
            return fail(rc, "cannot set it up");
        if (options.maxPageCount > 0) {
            // Pragmas take no parameters; this is our own integer, never outside text.
            std::string sql = "PRAGMA max_page_count = " + std::to_string(options.maxPageCount);
            std::int64_t pages = 0;
            if ((rc = QueryInt(db, sql.c_str(), pages)) != SQLITE_OK)
                return fail(rc, "cannot set it up");
        }

        if (version == 0) {
            if ((rc = Exec(db, "BEGIN IMMEDIATE")) != SQLITE_OK)
                return fail(rc, "cannot set it up");
            static_assert(kSchemaVersion == 2, "the statement below writes the schema version");
            if ((rc = Exec(db, kCreateTable)) != SQLITE_OK ||
                (rc = Exec(db, "PRAGMA user_version = 2")) != SQLITE_OK ||
                (rc = Exec(db, "COMMIT")) != SQLITE_OK) {
                Exec(db, "ROLLBACK");
                return fail(rc, "cannot set it up");
            }
            if ((rc = statements.Prepare(db)) != SQLITE_OK)
                return unusable("its table is not a save table (" + Error(rc) + ")");
            version = kSchemaVersion;
        }
        schema = version;
        if ((rc = Load()) != SQLITE_OK) return fail(rc, "cannot read it");
        if (schema < kSchemaVersion && (rc = Upgrade(statements)) != SQLITE_OK) {
            OpenResult r = IsDamage(rc) ? OpenResult::Unusable : OpenResult::Refused;
            why = "cannot convert it to the current form: " + failure;
            statements.Reset();
            CloseConnection();
            mirror.clear();
            return r;
        }
        sqlite3_progress_handler(db, 0, nullptr, nullptr);
        walMode = mode == "wal";
        return OpenResult::Ok;
    }

    // Rewrites a first-schema save in the current form, in one transaction.
    int Upgrade(SaveStatements& statements) {
        int rc = statements.begin.Run();
        for (auto it = mirror.begin(); rc == SQLITE_OK && it != mirror.end(); ++it)
            rc = statements.Upsert(it->first, it->second);
        static_assert(kSchemaVersion == 2, "the statement below writes the schema version");
        if (rc == SQLITE_OK) rc = Exec(db, "PRAGMA user_version = 2");
        if (rc == SQLITE_OK) rc = statements.commit.Run();
        if (rc != SQLITE_OK) {
            failure = Error(rc);
            if (!sqlite3_get_autocommit(db)) statements.rollback.Run();
        } else {
            schema = kSchemaVersion;
        }
        return rc;
    }

    int Load() {
        int rc = SQLITE_OK;
        Statement select(db, kSelectAll, rc);
        if (rc != SQLITE_OK) return rc;
        int skipped = 0;
        std::string key;
        Value value;
        while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
            if (ReadRow(select.get(), schema, key, value))
                mirror.insert_or_assign(key, std::move(value));
            else
                ++skipped;
        }
        if (skipped > 0) {
            Log::Warning("store: skipped " + std::to_string(skipped) + " unreadable entries in " +
                         file.string());
        }
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    // Opens the SQLite URI `uri` read-only and loads it; true when it is a save we can read
    // (a newer version's too, as far as its rows make sense here). `why` says what failed
    // otherwise. Leaves the connection closed and nothing changed.
    bool LoadFrom(const std::string& uri, bool check, std::string* why) {
        std::int64_t version = 0, objects = 0;
        int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(db, 1);
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            sqlite3_progress_handler(db, 1000, StopProgress, nullptr);
            rc = QueryInt(db, "PRAGMA user_version", version);
        }
        bool ok = false;
        if (rc != SQLITE_OK) {
            if (why) *why = Error(rc);
        } else if (version == 0) {
            rc = QueryInt(db, "SELECT count(*) FROM sqlite_schema", objects);
            ok = rc == SQLITE_OK && objects == 0;  // an empty database holds no entries
            if (!ok && why)
                *why = rc != SQLITE_OK ? Error(rc) : "it is a database but not a save file";
        } else {
            fileSchema = version;
            schema = std::min<std::int64_t>(version, kSchemaVersion);
            std::string result = "ok";
            if (check && (rc = QueryText(db, "PRAGMA quick_check", result)) != SQLITE_OK)
                result = Error(rc);
            if (result == "ok") {
                rc = Load();
                ok = rc == SQLITE_OK;
                if (!ok && why) *why = Error(rc);
            } else if (why) {
                *why = "it is damaged (" + result + ")";
            }
        }
        CloseConnection(true);
        if (!ok) mirror.clear();
        return ok;
    }

    // What a file holds, read without creating, moving or changing anything. With a log beside
    // it someone may be writing: read through the log as a reader among others. Without one,
    // or where no -shm file can be made (a folder we may not write), "immutable" reads the
    // file alone.
    bool LoadUnchanged(const std::filesystem::path& path, bool check, std::string* why) {
        std::string uri = "file:" + UriPath(path.string());
        std::error_code ec;
        bool hasLog = std::filesystem::exists(path.string() + "-wal", ec);
        return (hasLog && LoadFrom(uri + "?mode=ro", check, why)) ||
               LoadFrom(uri + "?immutable=1", check, why);
    }

    // The store goes on from memory; every change from now on is a lost one.
    void WithoutWriter(const std::string& why) {
        wantsFile = true;
        whyNotSaving = why;
    }

    void OpenFile() {
        Probe probe = ProbePath(file);
        if (probe.kind == Probe::Kind::NotAFile || probe.kind == Probe::Kind::Unreadable) {
            Log::Error("store: cannot use " + file.string() + " (" + probe.why +
                       "); progress is kept in memory only");
            return WithoutWriter(probe.why);
        }
        if (probe.schema > kSchemaVersion) return OpenNewer(NewerText(probe.schema), probe.schema);

        std::string why;
        SaveStatements statements;
        OpenResult r = OpenWritable(why, statements);
        if (r == OpenResult::Unusable) {
            std::string aside;
            if (!SetAside(why, aside)) return WithoutWriter(why);
            std::string note =
                "store: " + file.string() + " is unusable (" + why + "); moved it to " + aside;
            if (RestoreBackup()) {
                r = OpenWritable(why, statements);
                if (r == OpenResult::Ok) {
                    restoredNote =
                        note + " and restored the copy kept after the last completed level";
                    return StartWriter(std::move(statements));
                }
                note += "; its backup was no better (" + why + ")";
                if (r == OpenResult::Unusable && !SetAside(why, aside)) return WithoutWriter(why);
            }
            Log::Warning(note + " and starting from defaults");
            r = OpenWritable(why, statements);
        }
        if (r == OpenResult::Newer) return OpenNewer(why, fileSchema);
        if (r == OpenResult::Refused) {
            LoadUnchanged(file, false, nullptr);  // what it holds is still better than the defaults
            Log::Error("store: cannot write to " + file.string() + " (" + why +
                       "); progress is kept in memory only");
            return WithoutWriter(why);
        }
        if (r == OpenResult::Unusable) {  // a fresh file that is unusable: give up on it
            Log::Error("store: cannot use " + file.string() + " (" + why +
                       "); progress is kept in memory only");
            return WithoutWriter(why);
        }
        StartWriter(std::move(statements));
    }

    void StartWriter(SaveStatements statements) {
        writer = std::make_unique<StoreWriter>(std::exchange(db, nullptr), std::move(statements),
                                               file, walMode, options.writerThread);
    }

    // Going back a version must not cost the player the save: it stays exactly as it is.
    void OpenNewer(const std::string& why, std::int64_t schemaFound) {
        LoadUnchanged(file, false, nullptr);
        fileSchema = schemaFound;
        Log::Error("store: " + file.string() + " cannot be used: " + why +
                   "; it is left as it is, the game plays from memory and saves nothing");
        WithoutWriter(why);
    }

    // ---- Damaged files ----

    // Renames the file (and its log, which must never be replayed into a fresh file) aside.
    bool SetAside(const std::string& why, std::string& target) {
        std::string base = file.string() + ".corrupt-" + LocalStamp();
        target = base;
        std::error_code ec;
        for (int n = 2; std::filesystem::exists(target, ec); ++n)
            target = base + "-" + std::to_string(n);
        std::filesystem::rename(file, target, ec);
        if (ec) {
            Log::Error("store: " + file.string() + " is unusable (" + why +
                       ") and cannot be moved aside (" + ec.message() +
                       "); progress is kept in memory only");
            return false;
        }
        std::filesystem::path wal = file.string() + "-wal";
        if (std::filesystem::exists(wal, ec)) {
            std::filesystem::rename(wal, target + "-wal", ec);
            if (ec) std::filesystem::remove(wal, ec);
        }
        std::filesystem::remove(file.string() + "-shm", ec);
        return true;
    }

    // Puts a copy of the backup where the file was, when the backup is a save we can read.
    // The copy goes under a temporary name first: a crash midway leaves no half a save.
    bool RestoreBackup() {
        const std::filesystem::path backup = file.string() + kBackupSuffix;
        Probe probe = ProbePath(backup);
        if (probe.kind != Probe::Kind::File || probe.schema < 1 || probe.schema > kSchemaVersion)
            return false;
        std::string why;
        if (!LoadUnchanged(backup, true, &why)) {
            Log::Warning("store: the backup " + backup.string() + " cannot be used either (" + why +
                         ")");
            return false;
        }
        mirror.clear();  // loaded again, with the copy, by the next open
        const std::filesystem::path fresh = file.string() + ".restoring";
        std::error_code ec;
        std::filesystem::copy_file(backup, fresh, std::filesystem::copy_options::overwrite_existing,
                                   ec);
        if (!ec) {
            int fd = ::open(fresh.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd >= 0) {
                ::fsync(fd);
                ::close(fd);
            }
            std::filesystem::rename(fresh, file, ec);
        }
        if (ec) {
            std::filesystem::remove(fresh, ec);
            return false;
        }
        return true;
    }
};

// ---- The public functions ----

Store::Store(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Store::~Store() { Close(); }

std::unique_ptr<Store> Store::Open(const std::filesystem::path& dir, const StoreOptions& options) {
    auto impl = std::make_unique<Impl>();
    impl->options = options;
    std::string error;
    if (!DataDir::Ensure(dir, &error)) {
        Log::Error("store: cannot create the data directory " + dir.string() + " (" + error +
                   "); progress is kept in memory only");
        impl->WithoutWriter("the data directory cannot be created: " + error);
        return std::unique_ptr<Store>(new Store(std::move(impl)));
    }
    impl->file = SavePath(dir);
    impl->OpenFile();
    std::unique_ptr<Store> store(new Store(std::move(impl)));
    if (std::string& note = store->impl_->restoredNote; !note.empty()) {
        if (store->impl_->options.describeRestored)
            note += ": " + store->impl_->options.describeRestored(*store);
        Log::Warning(note);
    }
    return store;
}

std::unique_ptr<Store> Store::OpenInMemory() {
    return std::unique_ptr<Store>(new Store(std::make_unique<Impl>()));
}

std::unique_ptr<Store> Store::OpenReadOnly(const std::filesystem::path& dir, std::string* error) {
    auto impl = std::make_unique<Impl>();
    impl->file = SavePath(dir);
    Probe probe = ProbePath(impl->file);
    if (probe.kind == Probe::Kind::Missing)
        return std::unique_ptr<Store>(new Store(std::move(impl)));
    std::string why = probe.why;
    if (probe.kind == Probe::Kind::File && impl->LoadUnchanged(impl->file, false, &why)) {
        return std::unique_ptr<Store>(new Store(std::move(impl)));
    }
    if (error) *error = "cannot read " + impl->file.string() + " (" + why + ")";
    return nullptr;
}

namespace {
std::mutex gMainMutex;
std::unique_ptr<Store> gMain;
}  // namespace

Store& Store::OpenMain(const std::filesystem::path& dir, const StoreOptions& options) {
    std::lock_guard lock(gMainMutex);
    gMain.reset();  // close the old file before a new connection opens it
    gMain = Open(dir, options);
    return *gMain;
}

Store& Store::Main() {
    std::lock_guard lock(gMainMutex);
    if (!gMain) {
        Log::Warning("store: used before it was opened; nothing will be saved");
        gMain = OpenInMemory();
    }
    return *gMain;
}

bool Store::CloseMain() {
    std::lock_guard lock(gMainMutex);
    bool saved = !gMain || gMain->Close();
    gMain.reset();
    return saved;
}

bool Store::Close() {
    Impl& m = *impl_;
    std::unique_ptr<StoreWriter> writer;
    {
        std::lock_guard lock(m.mutex);
        writer = std::move(m.writer);
        if (writer) m.WithoutWriter("it was closed");
    }
    size_t lost = writer ? writer->Stop() : 0;  // the writer has said why, if it lost any
    std::lock_guard lock(m.mutex);
    if (writer) m.closedCommits = writer->commitCount();
    if (!writer && !m.unwritten.empty()) {
        Log::Error("store: cannot write to " + m.file.string() + " (" + m.whyNotSaving + "); " +
                   std::to_string(m.unwritten.size()) + " unsaved changes are lost");
        lost += m.unwritten.size();
    }
    m.unwritten = StoreChanges{};
    return lost == 0;
}

int Store::GetInt(std::string_view key, int fallback) const {
    std::lock_guard lock(impl_->mutex);
    const int* v = impl_->Find<int>(key);
    return v ? *v : fallback;
}

float Store::GetFloat(std::string_view key, float fallback) const {
    std::lock_guard lock(impl_->mutex);
    const float* v = impl_->Find<float>(key);
    return v ? *v : fallback;
}

std::string Store::GetString(std::string_view key, std::string_view fallback) const {
    std::lock_guard lock(impl_->mutex);
    const std::string* v = impl_->Find<std::string>(key);
    return v ? *v : std::string(fallback);
}

std::optional<Store::Value> Store::Get(std::string_view key) const {
    std::lock_guard lock(impl_->mutex);
    auto it = impl_->mirror.find(key);
    if (it == impl_->mirror.end()) return std::nullopt;
    return it->second;
}

bool Store::HasKey(std::string_view key) const {
    std::lock_guard lock(impl_->mutex);
    return impl_->mirror.find(key) != impl_->mirror.end();
}

void Store::SetInt(std::string_view key, int value) { Write(key, value); }
void Store::SetFloat(std::string_view key, float value) { Write(key, value); }
void Store::SetString(std::string_view key, std::string_view value) {
    Write(key, std::string(value));
}

void Store::Write(std::string_view key, Value value) {
    std::lock_guard lock(impl_->mutex);
    Impl& m = *impl_;
    auto it = m.mirror.find(key);
    if (it != m.mirror.end()) {
        if (SameValue(it->second, value)) return;  // in the file already, or queued
        it->second = value;
    } else {
        m.mirror.emplace(std::string(key), value);
    }
    if (m.writer)
        m.writer->Queue(key, std::move(value));
    else if (m.wantsFile)
        m.unwritten.Set(key, std::move(value));
}

void Store::DeleteKey(std::string_view key) {
    std::lock_guard lock(impl_->mutex);
    Impl& m = *impl_;
    auto it = m.mirror.find(key);
    if (it == m.mirror.end()) return;
    m.mirror.erase(it);
    if (m.writer)
        m.writer->Queue(key, std::nullopt);
    else if (m.wantsFile)
        m.unwritten.Set(key, std::nullopt);
}

void Store::DeleteAll() {
    std::lock_guard lock(impl_->mutex);
    Impl& m = *impl_;
    m.mirror.clear();
    if (m.writer)
        m.writer->QueueDeleteAll();
    else if (m.wantsFile)
        m.unwritten.ClearAll();
}

void Store::BeginGroup() {
    std::lock_guard lock(impl_->mutex);
    if (impl_->writer) impl_->writer->BeginGroup();
}

void Store::EndGroup() {
    std::lock_guard lock(impl_->mutex);
    if (impl_->writer) impl_->writer->EndGroup();
}

void Store::Backup() {
    std::lock_guard lock(impl_->mutex);
    if (impl_->writer) impl_->writer->RequestBackup();
}

std::vector<Store::Entry> Store::Entries() const {
    std::lock_guard lock(impl_->mutex);
    std::vector<Entry> out;
    out.reserve(impl_->mirror.size());
    for (const auto& [key, value] : impl_->mirror) out.push_back({key, value});
    return out;
}

bool Store::Flush() {
    StoreWriter* writer;
    {
        std::lock_guard lock(impl_->mutex);
        writer = impl_->writer.get();
    }
    // Close() is the only one that takes the writer away, and it is not called while the
    // store is in use.
    return writer && writer->Flush();
}

bool Store::IsSaving() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->writer && impl_->writer->IsSaving();
}

void Store::Pump() {
    StoreWriter* writer;
    {
        std::lock_guard lock(impl_->mutex);
        writer = impl_->writer.get();
    }
    if (writer) writer->Pump();  // as Flush: only Close() takes the writer away
}

std::uint64_t Store::CommitCount() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->writer ? impl_->writer->commitCount() : impl_->closedCommits;
}

const std::filesystem::path& Store::FilePath() const { return impl_->file; }

std::int64_t Store::FileSchema() const { return impl_->fileSchema; }

}  // namespace engine
