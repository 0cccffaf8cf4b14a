#include "engine/store/Store.h"

#include <sqlite3.h>

#include <bit>
#include <chrono>
#include <thread>
#include <cctype>
#include <cstdint>
#include <ctime>
#include <limits>
#include <map>
#include <mutex>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/store/DataDir.h"
#include "engine/store/WalCheckpointer.h"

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

void BindValue(sqlite3_stmt* s, int index, const Store::Value& v) {
    switch (static_cast<StoreType>(v.index())) {
        case StoreType::Int: sqlite3_bind_int(s, index, std::get<int>(v)); break;
        case StoreType::Float: sqlite3_bind_int64(s, index, std::bit_cast<std::uint32_t>(std::get<float>(v))); break;
        case StoreType::String: {
            const std::string& str = std::get<std::string>(v);
            if (str.empty()) sqlite3_bind_zeroblob(s, index, 0);  // never NULL
            else sqlite3_bind_blob(s, index, str.data(), static_cast<int>(str.size()), SQLITE_STATIC);
            break;
        }
    }
}

// Reads one row back; false for a row this version cannot make sense of.
bool ReadRow(sqlite3_stmt* s, std::string& key, Store::Value& value) {
    const unsigned char* k = sqlite3_column_text(s, 0);
    key.assign(k ? reinterpret_cast<const char*>(k) : "", sqlite3_column_bytes(s, 0));
    const unsigned char* t = sqlite3_column_text(s, 1);
    std::string_view type(t ? reinterpret_cast<const char*>(t) : "", sqlite3_column_bytes(s, 1));
    int column = sqlite3_column_type(s, 2);
    if (type == "int" && column == SQLITE_INTEGER) {
        std::int64_t n = sqlite3_column_int64(s, 2);
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return false;
        value = static_cast<int>(n);
        return true;
    }
    if (type == "float" && column == SQLITE_INTEGER) {
        std::int64_t bits = sqlite3_column_int64(s, 2);
        if (bits < 0 || bits > std::numeric_limits<std::uint32_t>::max()) return false;
        value = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        return true;
    }
    if (type == "string" && (column == SQLITE_BLOB || column == SQLITE_TEXT)) {
        const void* b = sqlite3_column_blob(s, 2);
        value = std::string(b ? static_cast<const char*>(b) : "", sqlite3_column_bytes(s, 2));
        return true;
    }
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

// Only the tester's tool ever holds the write lock besides us, for a few microseconds;
// SQLite's own busy timeout would sleep in steps of milliseconds.
int WaitBriefly(void*, int attempts) {
    constexpr int kAttempts = 20000;  // about two seconds, then the write fails as busy
    if (attempts >= kAttempts) return 0;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
    return 1;
}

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
    sqlite3* db = nullptr;  // null: memory only
    Statement upsert, erase, eraseAll, begin, commit, rollback;
    std::map<std::string, Value, std::less<>> mirror;
    bool failing = false;  // the file lags behind the mirror; the next write rewrites it all
    std::unique_ptr<WalCheckpointer> checkpointer;
    mutable std::mutex mutex;

    ~Impl() { Close(); }

    // The entry's value when it holds a T; the caller holds the mutex.
    template <typename T>
    const T* Find(std::string_view key) const {
        auto it = mirror.find(key);
        return it == mirror.end() ? nullptr : std::get_if<T>(&it->second);
    }

    void Close() {
        checkpointer.reset();  // its connection must go first so that ours closes last
        for (Statement* s : {&upsert, &erase, &eraseAll, &begin, &commit, &rollback}) *s = Statement();
        sqlite3_close(db);  // the last connection folds the log into the file and removes it
        db = nullptr;
    }

    std::string Error(int rc) const {
        return db ? std::string(sqlite3_errmsg(db)) : std::string(sqlite3_errstr(rc));
    }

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
        sqlite3_busy_handler(db, WaitBriefly, nullptr);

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
        if (options.backgroundCheckpoint && mode == "wal" && (rc = Exec(db, "PRAGMA wal_autocheckpoint = 0")) != SQLITE_OK) {
            return fail(rc, "cannot set it up");
        }
        if (options.maxPageCount > 0) {
            // Pragmas take no parameters; this is our own integer, never outside text.
            std::string sql = "PRAGMA max_page_count = " + std::to_string(options.maxPageCount);
            std::int64_t pages = 0;
            if ((rc = QueryInt(db, sql.c_str(), pages)) != SQLITE_OK) return fail(rc, "cannot set it up");
        }

        if (version == 0) {
            if ((rc = Exec(db, "BEGIN IMMEDIATE")) != SQLITE_OK) return fail(rc, "cannot set it up");
            static_assert(kSchemaVersion == 1, "the statement below writes the schema version");
            if ((rc = Exec(db, kCreateTable)) != SQLITE_OK || (rc = Exec(db, "PRAGMA user_version = 1")) != SQLITE_OK ||
                (rc = Exec(db, "COMMIT")) != SQLITE_OK) {
                Exec(db, "ROLLBACK");
                return fail(rc, "cannot set it up");
            }

            if ((rc = Prepare()) != SQLITE_OK) return NotOurTable(rc, why);
        }
        if ((rc = Load()) != SQLITE_OK) return fail(rc, "cannot read it");
        if (options.backgroundCheckpoint && mode == "wal") checkpointer = std::make_unique<WalCheckpointer>(file);
        return OpenResult::Ok;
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
            if (ReadRow(select.get(), key, value)) mirror.insert_or_assign(key, std::move(value));
            else ++skipped;
        }
        if (skipped > 0) {
            Log::Warning("store: skipped " + std::to_string(skipped) + " unreadable entries in " + file.string());
        }
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    // When the file cannot be written, what it holds is still better than the defaults.
    // A folder we may not write holds no -shm file, so plain read-only opening fails on a WAL
    // file; "immutable" reads it without one.
    void LoadReadOnly() {
        for (bool uri : {false, true}) {
            std::string name = uri ? "file:" + UriPath(file.string()) + "?immutable=1" : file.string();
            int flags = SQLITE_OPEN_READONLY | (uri ? SQLITE_OPEN_URI : 0);
            std::int64_t version = 0;
            bool loaded = sqlite3_open_v2(name.c_str(), &db, flags, nullptr) == SQLITE_OK &&
                          QueryInt(db, "PRAGMA user_version", version) == SQLITE_OK && version == kSchemaVersion &&
                          Load() == SQLITE_OK;
            Close();
            if (loaded) return;
            mirror.clear();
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
            Log::Error("store: cannot save to " + file.string() + " (" + why + "); progress is kept in memory only");
        } else if (r == OpenResult::Unusable) {  // a fresh file that is unusable: give up on it
            Log::Error("store: cannot use " + file.string() + " (" + why + "); progress is kept in memory only");
        }
    }

    // Writes everything the mirror holds in one transaction: after a failure the file may lag
    // behind by any number of changes, and the mirror is small.
    int Resync() {
        int rc = begin.Run();
        if (rc != SQLITE_OK) return rc;
        rc = eraseAll.Run();
        for (auto it = mirror.begin(); rc == SQLITE_OK && it != mirror.end(); ++it) rc = Upsert(it->first, it->second);
        if (rc == SQLITE_OK) rc = commit.Run();
        if (rc != SQLITE_OK && !sqlite3_get_autocommit(db)) rollback.Run();
        return rc;
    }

    int Upsert(std::string_view key, const Value& v) {
        sqlite3_stmt* s = upsert.get();
        BindText(s, 1, key);
        BindText(s, 2, StoreTypeName(static_cast<StoreType>(v.index())));
        BindValue(s, 3, v);
        return upsert.Run();
    }

    template <typename Op>
    void Persist(Op op) {
        if (!db) return;
        int rc = failing ? Resync() : op();
        if (rc == SQLITE_OK) {
            if (failing) Log::Message("store: saving to " + file.string() + " works again");
            failing = false;
            if (checkpointer) checkpointer->NoteCommit();
            return;
        }
        if (!failing) {
            Log::Error("store: cannot save to " + file.string() + " (" + Error(rc) +
                       "); changes are kept in memory and written once saving works again");
        }
        failing = true;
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
        if (SameValue(it->second, value) && !m.failing) return;  // the file holds it already
        it->second = std::move(value);
    } else {
        it = m.mirror.emplace(std::string(key), std::move(value)).first;
    }
    m.Persist([&] { return m.Upsert(it->first, it->second); });
}

void Store::DeleteKey(std::string_view key) {
    std::lock_guard lock(impl_->mutex);
    Impl& m = *impl_;
    auto it = m.mirror.find(key);
    if (it == m.mirror.end()) return;
    m.mirror.erase(it);
    m.Persist([&] {
        BindText(m.erase.get(), 1, key);
        return m.erase.Run();
    });
}

void Store::DeleteAll() {
    std::lock_guard lock(impl_->mutex);
    Impl& m = *impl_;
    m.mirror.clear();
    m.Persist([&] { return m.eraseAll.Run(); });
}

std::vector<Store::Entry> Store::Entries() const {
    std::lock_guard lock(impl_->mutex);
    std::vector<Entry> out;
    out.reserve(impl_->mirror.size());
    for (const auto& [key, value] : impl_->mirror) out.push_back({key, value});
    return out;
}

bool Store::IsSaving() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->db != nullptr && !impl_->failing;
}

const std::filesystem::path& Store::FilePath() const { return impl_->file; }

}  // namespace engine
