// Sections: statements and the row format | Store::Impl: opening and checking the file, the
// writer thread | the public functions.
#include "engine/store/Store.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cctype>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <limits>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/core/Log.h"
#include "engine/store/DataDir.h"

namespace engine {

namespace {

// Every statement is a constant; keys and values only ever travel as bound parameters.
constexpr const char* kCreateTable =
    "CREATE TABLE entries ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL,"  // 'int', 'float' or 'string'; a CHECK here costs every commit
    " value NOT NULL"  // no affinity: integers stay integers, blobs stay blobs
    ") WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO entries (key, type, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM entries WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM entries";
constexpr const char* kSelectAll = "SELECT key, type, value FROM entries";

// Statements fail for one of two reasons: the file is not a usable save (set it aside) or the
// file system refuses (keep the file, work from memory).
bool IsDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

class Statement {
public:
    Statement() = default;
    Statement(sqlite3* db, const char* sql, int& rc) { rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(Statement&& o) noexcept : stmt_(std::exchange(o.stmt_, nullptr)) {}
    Statement& operator=(Statement&& o) noexcept {
        std::swap(stmt_, o.stmt_);
        return *this;
    }

    sqlite3_stmt* get() const { return stmt_; }
    explicit operator bool() const { return stmt_ != nullptr; }

    // Steps to the end; SQLITE_OK when it got there. Leaves the statement reset and unbound.
    int Run() {
        int rc;
        while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW) {}
        Clear();
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }
    void Clear() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

int Exec(sqlite3* db, const char* sql) {
    int rc = SQLITE_OK;
    Statement s(db, sql, rc);
    return rc == SQLITE_OK ? s.Run() : rc;
}

// The first column of the first row of a constant query, as an integer or as text.
int QueryInt(sqlite3* db, const char* sql, std::int64_t& out) {
    int rc = SQLITE_OK;
    Statement s(db, sql, rc);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(s.get());
    if (rc == SQLITE_ROW) out = sqlite3_column_int64(s.get(), 0);
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int QueryText(sqlite3* db, const char* sql, std::string& out) {
    int rc = SQLITE_OK;
    Statement s(db, sql, rc);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(s.get());
    if (rc == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(s.get(), 0);
        out.assign(t ? reinterpret_cast<const char*>(t) : "", sqlite3_column_bytes(s.get(), 0));
    }
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
}

void BindText(sqlite3_stmt* s, int index, std::string_view text) {
    sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

// Strictly valid UTF-8 without NUL: what TEXT holds and every SQLite tool shows unchanged.
bool IsPlainText(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c == 0) return false;
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t len;
        std::uint32_t cp;
        if (c >= 0xC2 && c <= 0xDF) len = 2, cp = c & 0x1Fu;
        else if (c >= 0xE0 && c <= 0xEF) len = 3, cp = c & 0x0Fu;
        else if (c >= 0xF0 && c <= 0xF4) len = 4, cp = c & 0x07u;
        else return false;
        if (i + len > s.size()) return false;
        for (size_t k = 1; k < len; ++k) {
            auto b = static_cast<unsigned char>(s[i + k]);
            if ((b & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (b & 0x3Fu);
        }
        if (len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) return false;
        if (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) return false;
        i += len;
    }
    return true;
}

// The type column of a value in the current schema: the readable form where it is exact.
const char* StoredTypeName(const Store::Value& v) {
    switch (static_cast<StoreType>(v.index())) {
        case StoreType::Int: return "int";
        case StoreType::Float: {
            float f = std::get<float>(v);
            // REAL turns NaN into NULL, and SQLite tools show -0.0 as 0.0.
            return std::isnan(f) || (f == 0.0f && std::signbit(f)) ? "float-bits" : "float";
        }
        case StoreType::String: return IsPlainText(std::get<std::string>(v)) ? "string" : "string-bytes";
    }
    return "int";
}

void BindValue(sqlite3_stmt* s, int index, const Store::Value& v, std::string_view storedType) {
    switch (static_cast<StoreType>(v.index())) {
        case StoreType::Int: sqlite3_bind_int(s, index, std::get<int>(v)); break;
        case StoreType::Float: {
            float f = std::get<float>(v);
            if (storedType == "float") sqlite3_bind_double(s, index, static_cast<double>(f));
            else sqlite3_bind_int64(s, index, std::bit_cast<std::uint32_t>(f));
            break;
        }
        case StoreType::String: {
            const std::string& str = std::get<std::string>(v);
            if (storedType == "string") BindText(s, index, str);  // never NULL: data() of "" is valid
            else sqlite3_bind_blob(s, index, str.data(), static_cast<int>(str.size()), SQLITE_STATIC);
            break;
        }
    }
}

// Reads one row back by the rules of the file's schema; false for a row this version cannot
// make sense of. Schema 1 kept every float as its bit pattern and every string as a blob.
bool ReadRow(sqlite3_stmt* s, std::int64_t schema, std::string& key, Store::Value& value) {
    const unsigned char* k = sqlite3_column_text(s, 0);
    key.assign(k ? reinterpret_cast<const char*>(k) : "", sqlite3_column_bytes(s, 0));
    const unsigned char* t = sqlite3_column_text(s, 1);
    std::string_view type(t ? reinterpret_cast<const char*>(t) : "", sqlite3_column_bytes(s, 1));
    int column = sqlite3_column_type(s, 2);
    auto bits = [&] {
        std::int64_t n = sqlite3_column_int64(s, 2);
        if (n < 0 || n > std::numeric_limits<std::uint32_t>::max()) return false;
        value = std::bit_cast<float>(static_cast<std::uint32_t>(n));
        return true;
    };
    auto bytes = [&] {
        const void* b = sqlite3_column_blob(s, 2);
        value = std::string(b ? static_cast<const char*>(b) : "", sqlite3_column_bytes(s, 2));
        return true;
    };
    if (type == "int" && column == SQLITE_INTEGER) {
        std::int64_t n = sqlite3_column_int64(s, 2);
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return false;
        value = static_cast<int>(n);
        return true;
    }
    if (schema == 1) {
        if (type == "float" && column == SQLITE_INTEGER) return bits();
        if (type == "string" && (column == SQLITE_BLOB || column == SQLITE_TEXT)) return bytes();
        return false;
    }
    if (type == "float" && (column == SQLITE_FLOAT || column == SQLITE_INTEGER)) {
        // An integer here is a value typed into an SQLite browser, read as the number it shows.
        double d = sqlite3_column_double(s, 2);
        if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max()) return false;
        value = static_cast<float>(d);
        return true;
    }
    if (type == "float-bits" && column == SQLITE_INTEGER) return bits();
    if ((type == "string" || type == "string-bytes") && (column == SQLITE_BLOB || column == SQLITE_TEXT)) return bytes();
    return false;
}

bool SameValue(const Store::Value& a, const Store::Value& b) {
    if (a.index() != b.index()) return false;
    if (const float* f = std::get_if<float>(&a)) {
        return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    }
    return a == b;
}

std::string LocalStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

enum class OpenResult { Ok, Unusable, Refused };

// How long a statement waits for another program's lock, in steps of 100 us (SQLite's own
// busy timeout sleeps in steps of milliseconds). Opening and the last write at close may
// wait; the writer thread gives up sooner and tries again later.
constexpr int kPatientAttempts = 20000;  // about two seconds
constexpr int kWriterAttempts = 2500;    // a quarter of a second

int WaitForLock(void* limit, int attempts) {
    if (attempts >= static_cast<std::atomic<int>*>(limit)->load(std::memory_order_relaxed)) return 0;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
    return 1;
}

// The writer folds the log into the file after this long without writes...
constexpr auto kQuietTime = std::chrono::milliseconds(50);
// ...and at once when a burst has grown it past this many pages (4 MB).
constexpr int kBurstFrames = 1024;
// A write that failed is tried again after this delay, doubled up to the maximum.
constexpr auto kFirstRetry = std::chrono::milliseconds(50);
constexpr auto kLongestRetry = std::chrono::milliseconds(1000);

// The changes made since the last commit: a key maps to its new value, or to nothing when it
// was deleted. Only these are ever written, so entries that another program wrote meanwhile
// are left alone.
struct Changes {
    bool clearAll = false;  // delete every entry first
    std::map<std::string, std::optional<Store::Value>, std::less<>> keys;
    std::uint64_t upTo = 0;  // the number of the last change included, set when taken

    bool empty() const { return !clearAll && keys.empty(); }
    size_t size() const { return keys.size() + (clearAll ? 1 : 0); }
};

}  // namespace

const char* StoreTypeName(StoreType type) {
    switch (type) {
        case StoreType::Int: return "int";
        case StoreType::Float: return "float";
        case StoreType::String: return "string";
    }
    return "int";
}

struct Store::Impl {
    std::filesystem::path file;
    StoreOptions options;
    sqlite3* db = nullptr;  // null: memory only. Once the writer runs, only it uses db.
    std::int64_t schema = kSchemaVersion;  // of the file being read
    Statement upsert, erase, eraseAll, begin, commit, rollback;
    std::atomic<int> lockAttempts{kPatientAttempts};
    std::string failure;  // what the last failed transaction met

    mutable std::mutex mutex;  // guards everything below
    std::map<std::string, Value, std::less<>> mirror;
    Changes queued;
    std::uint64_t changeCount = 0;  // numbers every change
    std::uint64_t committed = 0;    // the number of the last change in the file
    std::uint64_t attempts = 0;     // commits tried
    bool failing = false;           // the last commit failed; its changes are queued again
    bool stop = false;
    std::condition_variable wake;     // the writer: work, or stop
    std::condition_variable written;  // Flush: a commit was tried
    std::thread writer;
    int walFrames = 0;  // pages in the log since it was last folded in (writer thread only)

    ~Impl() {
        StopWriter();
        Close();
    }

    // The entry's value when it holds a T; the caller holds the mutex.
    template <typename T>
    const T* Find(std::string_view key) const {
        auto it = mirror.find(key);
        return it == mirror.end() ? nullptr : std::get_if<T>(&it->second);
    }

    void Close() {
        for (Statement* s : {&upsert, &erase, &eraseAll, &begin, &commit, &rollback}) *s = Statement();
        // An empty log is removed at once. One that still holds commits stays beside the file
        // (every SQLite tool reads it) and is folded in by the next open: folding it in now
        // would make quitting wait for the disk, tens of milliseconds when it is busy.
        if (db && walFrames > 0) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_close(db);
        db = nullptr;
    }

    std::string Error(int rc) const {
        return db ? std::string(sqlite3_errmsg(db)) : std::string(sqlite3_errstr(rc));
    }

    // ---- Opening and checking the file ----

    // Opens the file for reading and writing and loads it. On Unusable or Refused, `why`
    // says what happened and the connection is closed.
    OpenResult OpenWritable(std::string& why) {
        auto fail = [&](int rc, const std::string& what) {
            why = what + ": " + Error(rc);
            OpenResult r = IsDamage(rc) ? OpenResult::Unusable : OpenResult::Refused;
            Close();
            mirror.clear();
            return r;
        };
        int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) return fail(rc, "cannot open it");
        sqlite3_extended_result_codes(db, 1);
        if (sqlite3_db_readonly(db, "main") == 1) return fail(SQLITE_READONLY, "cannot write it");
        sqlite3_busy_handler(db, WaitForLock, &lockAttempts);

        std::int64_t version = 0;
        if ((rc = QueryInt(db, "PRAGMA user_version", version)) != SQLITE_OK) return fail(rc, "cannot read it");
        if (version > kSchemaVersion) {
            why = "it was written by a newer version of the game (schema " + std::to_string(version) + ")";
            Close();
            return OpenResult::Unusable;
        }
        if (version == 0) {
            std::int64_t objects = 0;
            if ((rc = QueryInt(db, "SELECT count(*) FROM sqlite_schema", objects)) != SQLITE_OK) return fail(rc, "cannot read it");
            if (objects > 0) {
                why = "it is a database but not a save file";
                Close();
                return OpenResult::Unusable;
            }
        } else {
            std::string check;
            if ((rc = QueryText(db, "PRAGMA quick_check", check)) != SQLITE_OK) return fail(rc, "cannot check it");
            if (check != "ok") {
                why = "it is damaged (" + check + ")";
                Close();
                return OpenResult::Unusable;
            }
            // Before anything is changed, so that a file set aside is exactly as we found it.
            if ((rc = Prepare()) != SQLITE_OK) return NotOurTable(rc, why);
        }

        std::string mode;
        if ((rc = QueryText(db, "PRAGMA journal_mode = WAL", mode)) != SQLITE_OK) return fail(rc, "cannot set it up");
        if (mode != "wal") Log::Warning("store: " + file.string() + " runs without a write-ahead log (" + mode + ")");
        if ((rc = Exec(db, "PRAGMA synchronous = NORMAL")) != SQLITE_OK) return fail(rc, "cannot set it up");
        // When the log starts over after a burst of writes, its file shrinks back to this.
        if ((rc = Exec(db, "PRAGMA journal_size_limit = 4194304")) != SQLITE_OK) return fail(rc, "cannot set it up");
        // The writer folds the log in itself, at quiet moments.
        if ((rc = Exec(db, "PRAGMA wal_autocheckpoint = 0")) != SQLITE_OK) return fail(rc, "cannot set it up");
        if (options.maxPageCount > 0) {
            // Pragmas take no parameters; this is our own integer, never outside text.
            std::string sql = "PRAGMA max_page_count = " + std::to_string(options.maxPageCount);
            std::int64_t pages = 0;
            if ((rc = QueryInt(db, sql.c_str(), pages)) != SQLITE_OK) return fail(rc, "cannot set it up");
        }

        if (version == 0) {
            if ((rc = Exec(db, "BEGIN IMMEDIATE")) != SQLITE_OK) return fail(rc, "cannot set it up");
            static_assert(kSchemaVersion == 2, "the statement below writes the schema version");
            if ((rc = Exec(db, kCreateTable)) != SQLITE_OK || (rc = Exec(db, "PRAGMA user_version = 2")) != SQLITE_OK ||
                (rc = Exec(db, "COMMIT")) != SQLITE_OK) {
                Exec(db, "ROLLBACK");
                return fail(rc, "cannot set it up");
            }
            if ((rc = Prepare()) != SQLITE_OK) return NotOurTable(rc, why);
            version = kSchemaVersion;
        }
        schema = version;
        if ((rc = Load()) != SQLITE_OK) return fail(rc, "cannot read it");
        if (schema < kSchemaVersion && (rc = Upgrade()) != SQLITE_OK) {
            Close();
            mirror.clear();
            why = "cannot convert it to the current form: " + failure;
            return IsDamage(rc) ? OpenResult::Unusable : OpenResult::Refused;
        }
        if (mode == "wal") {
            sqlite3_wal_hook(db, [](void* self, sqlite3*, const char*, int frames) {
                static_cast<Impl*>(self)->walFrames = frames;
                return SQLITE_OK;
            }, this);
            // A log left by the last run is folded in at the first quiet moment.
            std::error_code ec;
            if (walFrames == 0 && std::filesystem::file_size(file.string() + "-wal", ec) > 0 && !ec) walFrames = 1;
        }
        return OpenResult::Ok;
    }

    // Rewrites a first-schema save in the current form, in one transaction.
    int Upgrade() {
        int rc = begin.Run();
        for (auto it = mirror.begin(); rc == SQLITE_OK && it != mirror.end(); ++it) rc = Upsert(it->first, it->second);
        static_assert(kSchemaVersion == 2, "the statement below writes the schema version");
        if (rc == SQLITE_OK) rc = Exec(db, "PRAGMA user_version = 2");
        if (rc == SQLITE_OK) rc = commit.Run();
        EndFailed(rc);
        if (rc == SQLITE_OK) schema = kSchemaVersion;
        return rc;
    }

    // Rolls back what a failed transaction left open. The message of the failure is kept in
    // `failure` first: after the rollback SQLite's own would read "not an error".
    void EndFailed(int rc) {
        if (rc == SQLITE_OK) return;
        failure = Error(rc);
        if (!sqlite3_get_autocommit(db)) rollback.Run();
    }

    // Our version number but not our table: as unusable as garbage.
    OpenResult NotOurTable(int rc, std::string& why) {
        why = "its table is not a save table (" + Error(rc) + ")";
        Close();
        return OpenResult::Unusable;
    }

    int Prepare() {
        int rc = SQLITE_OK;
        upsert = Statement(db, kUpsert, rc);
        if (rc == SQLITE_OK) erase = Statement(db, kDelete, rc);
        if (rc == SQLITE_OK) eraseAll = Statement(db, kDeleteAll, rc);
        if (rc == SQLITE_OK) begin = Statement(db, "BEGIN IMMEDIATE", rc);
        if (rc == SQLITE_OK) commit = Statement(db, "COMMIT", rc);
        if (rc == SQLITE_OK) rollback = Statement(db, "ROLLBACK", rc);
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
            if (ReadRow(select.get(), schema, key, value)) mirror.insert_or_assign(key, std::move(value));
            else ++skipped;
        }
        if (skipped > 0) {
            Log::Warning("store: skipped " + std::to_string(skipped) + " unreadable entries in " + file.string());
        }
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    // Opens `name` read-only and loads it; true when it is a save we can read. `why` says
    // what failed otherwise. Leaves the connection closed.
    bool LoadFrom(const std::string& name, int flags, std::string* why) {
        std::int64_t version = 0, objects = 0;
        int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
        if (rc == SQLITE_OK) rc = QueryInt(db, "PRAGMA user_version", version);
        bool ok = false;
        if (rc != SQLITE_OK) {
            if (why) *why = Error(rc);
        } else if (version > kSchemaVersion) {
            if (why) *why = "it was written by a newer version of the game (schema " + std::to_string(version) + ")";
        } else if (version == 0) {
            rc = QueryInt(db, "SELECT count(*) FROM sqlite_schema", objects);
            ok = rc == SQLITE_OK && objects == 0;  // an empty database holds no entries
            if (!ok && why) *why = rc != SQLITE_OK ? Error(rc) : "it is a database but not a save file";
        } else {
            schema = version;
            rc = Load();
            ok = rc == SQLITE_OK;
            if (!ok && why) *why = Error(rc);
        }
        Close();
        if (!ok) mirror.clear();
        return ok;
    }

    // When the file cannot be written, what it holds is still better than the defaults.
    // A folder we may not write holds no -shm file, so plain read-only opening fails on a WAL
    // file; "immutable" reads it without one.
    void LoadReadOnly() {
        if (!LoadFrom(file.string(), SQLITE_OPEN_READONLY, nullptr)) {
            LoadFrom("file:" + UriPath(file.string()) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        }
    }

    static std::string UriPath(const std::string& path) {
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

    // Renames the file (and its log, which must never be replayed into a fresh file) aside.
    bool SetAside(const std::string& why) {
        std::string base = file.string() + ".corrupt-" + LocalStamp();
        std::string target = base;
        std::error_code ec;
        for (int n = 2; std::filesystem::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
        std::filesystem::rename(file, target, ec);
        if (ec) {
            Log::Error("store: " + file.string() + " is unusable (" + why + ") and cannot be moved aside (" +
                       ec.message() + "); progress is kept in memory only");
            return false;
        }
        std::filesystem::path wal = file.string() + "-wal";
        if (std::filesystem::exists(wal, ec)) {
            std::filesystem::rename(wal, target + "-wal", ec);
            if (ec) std::filesystem::remove(wal, ec);
        }
        std::filesystem::remove(file.string() + "-shm", ec);
        Log::Warning("store: " + file.string() + " is unusable (" + why + "); moved it to " + target +
                     " and starting from defaults");
        return true;
    }

    void OpenFile() {
        std::string why;
        OpenResult r = OpenWritable(why);
        if (r == OpenResult::Unusable) {
            if (!SetAside(why)) return;
            r = OpenWritable(why);
        }
        if (r == OpenResult::Refused) {
            LoadReadOnly();
            Log::Error("store: cannot write to " + file.string() + " (" + why + "); progress is kept in memory only");
        } else if (r == OpenResult::Unusable) {  // a fresh file that is unusable: give up on it
            Log::Error("store: cannot use " + file.string() + " (" + why + "); progress is kept in memory only");
        } else {
            lockAttempts = kWriterAttempts;
            writer = std::thread([this] { WriterLoop(); });
        }
    }

    // ---- The writer thread ----

    int Upsert(std::string_view key, const Value& v) {
        sqlite3_stmt* s = upsert.get();
        const char* type = StoredTypeName(v);
        BindText(s, 1, key);
        BindText(s, 2, type);
        BindValue(s, 3, v, type);
        return upsert.Run();
    }

    int CommitChanges(const Changes& c) {
        int rc = begin.Run();
        if (rc == SQLITE_OK && c.clearAll) rc = eraseAll.Run();
        for (auto it = c.keys.begin(); rc == SQLITE_OK && it != c.keys.end(); ++it) {
            if (it->second) {
                rc = Upsert(it->first, *it->second);
            } else {
                BindText(erase.get(), 1, it->first);
                rc = erase.Run();
            }
        }
        if (rc == SQLITE_OK) rc = commit.Run();
        EndFailed(rc);
        return rc;
    }

    // Puts changes that could not be written back in front of those queued since.
    void Requeue(Changes&& failed) {
        if (queued.clearAll) return;  // a later delete-all replaces them all
        queued.clearAll = failed.clearAll;
        for (auto& [key, value] : failed.keys) queued.keys.try_emplace(key, std::move(value));
    }

    // Folds the log into the file. PASSIVE, during a burst, never waits for anyone and lets the
    // log start over; TRUNCATE, at a quiet moment, leaves it empty.
    void Checkpoint(int mode) {
        int rc = sqlite3_wal_checkpoint_v2(db, nullptr, mode, nullptr, nullptr);
        if (rc == SQLITE_OK && mode == SQLITE_CHECKPOINT_TRUNCATE) walFrames = 0;
    }

    void WriterLoop() {
        std::unique_lock lock(mutex);
        auto retryDelay = kFirstRetry;
        for (;;) {
            if (queued.empty()) {
                if (stop) break;
                if (walFrames == 0) {
                    wake.wait(lock, [&] { return stop || !queued.empty(); });
                } else if (!wake.wait_for(lock, kQuietTime, [&] { return stop || !queued.empty(); })) {
                    lock.unlock();
                    Checkpoint(SQLITE_CHECKPOINT_TRUNCATE);
                    lock.lock();
                }
                continue;
            }
            if (failing && !stop) {
                // Writing again at once would only meet the same lock or full disk.
                if (wake.wait_for(lock, retryDelay, [&] { return stop; })) continue;
                retryDelay = std::min(retryDelay * 2, kLongestRetry);
            }
            const bool last = stop;
            if (last) lockAttempts = kPatientAttempts;  // nobody writes it after us
            Changes batch = std::exchange(queued, Changes{});
            batch.upTo = changeCount;
            ++attempts;
            lock.unlock();
            int rc = CommitChanges(batch);
            std::string error = rc == SQLITE_OK ? std::string() : failure;
            if (rc == SQLITE_OK && walFrames >= kBurstFrames) Checkpoint(SQLITE_CHECKPOINT_PASSIVE);
            const size_t count = batch.size();
            const std::uint64_t upTo = batch.upTo;
            if (rc == SQLITE_OK) batch = Changes{};  // freed before locking: the game may be waiting
            lock.lock();
            if (rc == SQLITE_OK) {
                committed = upTo;
                if (failing) Log::Message("store: writing to " + file.string() + " works again");
                failing = false;
                retryDelay = kFirstRetry;
            } else {
                if (!failing) {
                    Log::Error("store: cannot write to " + file.string() + " (" + error +
                               "); changes are kept in memory and written once writing works again");
                }
                failing = true;
                const size_t lost = count;
                Requeue(std::move(batch));
                if (last) {
                    Log::Error("store: cannot write to " + file.string() + " (" + error + ") while closing; " +
                               std::to_string(lost) + " unsaved changes are lost");
                    queued = Changes{};
                }
            }
            written.notify_all();
        }
    }

    void StopWriter() {
        if (!writer.joinable()) return;
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        wake.notify_one();
        writer.join();
    }

    // Records one change in the queue; the caller holds the mutex.
    void Queue(std::string_view key, std::optional<Value> value) {
        if (!writer.joinable()) return;
        ++changeCount;
        auto it = queued.keys.find(key);
        if (it == queued.keys.end()) queued.keys.emplace(std::string(key), std::move(value));
        else it->second = std::move(value);
        wake.notify_one();
    }
};

Store::Store(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Store::~Store() = default;

std::unique_ptr<Store> Store::Open(const std::filesystem::path& dir, const StoreOptions& options) {
    auto impl = std::make_unique<Impl>();
    impl->options = options;
    std::string error;
    if (!DataDir::Ensure(dir, &error)) {
        Log::Error("store: cannot create the data directory " + dir.string() + " (" + error +
                   "); progress is kept in memory only");
        return std::unique_ptr<Store>(new Store(std::move(impl)));
    }
    // Absolute, so that no folder name can ever be taken for an SQLite URI ("file:...").
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(dir, ec);
    impl->file = (ec ? dir : absolute) / kFileName;
    impl->OpenFile();
    return std::unique_ptr<Store>(new Store(std::move(impl)));
}

std::unique_ptr<Store> Store::OpenInMemory() { return std::unique_ptr<Store>(new Store(std::make_unique<Impl>())); }

std::unique_ptr<Store> Store::OpenReadOnly(const std::filesystem::path& dir, std::string* error) {
    auto impl = std::make_unique<Impl>();
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(dir, ec);
    impl->file = (ec ? dir : absolute) / kFileName;
    std::filesystem::file_status status = std::filesystem::status(impl->file, ec);
    if (status.type() == std::filesystem::file_type::not_found) return std::unique_ptr<Store>(new Store(std::move(impl)));
    std::string why = "not a regular file";
    if (status.type() == std::filesystem::file_type::regular) {
        // With a log beside it the game may be writing: read through the log as a reader
        // among others. Without one nobody is, and "immutable" reads the file alone, creating
        // no -wal or -shm file beside it.
        std::string uri = "file:" + Impl::UriPath(impl->file.string());
        bool hasLog = std::filesystem::exists(impl->file.string() + "-wal", ec);
        if ((hasLog && impl->LoadFrom(uri + "?mode=ro", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, &why)) ||
            impl->LoadFrom(uri + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, &why)) {
            return std::unique_ptr<Store>(new Store(std::move(impl)));
        }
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

void Store::CloseMain() {
    std::lock_guard lock(gMainMutex);
    gMain.reset();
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
void Store::SetString(std::string_view key, std::string_view value) { Write(key, std::string(value)); }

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
    m.Queue(key, std::move(value));
}

void Store::DeleteKey(std::string_view key) {
    std::lock_guard lock(impl_->mutex);
    Impl& m = *impl_;
    auto it = m.mirror.find(key);
    if (it == m.mirror.end()) return;
    m.mirror.erase(it);
    m.Queue(key, std::nullopt);
}

void Store::DeleteAll() {
    std::lock_guard lock(impl_->mutex);
    Impl& m = *impl_;
    m.mirror.clear();
    if (!m.writer.joinable()) return;
    ++m.changeCount;
    m.queued.keys.clear();
    m.queued.clearAll = true;
    m.wake.notify_one();
}

std::vector<Store::Entry> Store::Entries() const {
    std::lock_guard lock(impl_->mutex);
    std::vector<Entry> out;
    out.reserve(impl_->mirror.size());
    for (const auto& [key, value] : impl_->mirror) out.push_back({key, value});
    return out;
}

bool Store::Flush() {
    std::unique_lock lock(impl_->mutex);
    Impl& m = *impl_;
    if (!m.writer.joinable()) return false;
    const std::uint64_t target = m.changeCount;
    const std::uint64_t tried = m.attempts;
    // Done once the changes are in, or once a commit tried after this call has failed.
    m.written.wait(lock, [&] { return m.committed >= target || (m.failing && m.attempts > tried); });
    return m.committed >= target;
}

bool Store::IsSaving() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->writer.joinable() && !impl_->failing;
}

const std::filesystem::path& Store::FilePath() const { return impl_->file; }

}  // namespace engine
