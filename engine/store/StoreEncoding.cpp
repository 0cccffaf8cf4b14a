#include "engine/store/StoreEncoding.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>

#include "engine/core/BitCast.h"
#include "engine/core/StopRequest.h"

namespace engine::store {

const char* const kCreateTable =
    "CREATE TABLE entries ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL,"  // 'int', 'float' or 'string'; a CHECK here costs every commit
    " value NOT NULL"       // no affinity: integers stay integers, blobs stay blobs
    ") WITHOUT ROWID";
const char* const kSelectAll = "SELECT key, type, value FROM entries";

namespace {

constexpr const char* kUpsert =
    "INSERT INTO entries (key, type, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM entries WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM entries";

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
        if (c >= 0xC2 && c <= 0xDF)
            len = 2, cp = c & 0x1Fu;
        else if (c >= 0xE0 && c <= 0xEF)
            len = 3, cp = c & 0x0Fu;
        else if (c >= 0xF0 && c <= 0xF4)
            len = 4, cp = c & 0x07u;
        else
            return false;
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

}  // namespace

Statement::Statement(sqlite3* db, const char* sql, int& rc) {
    rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
}

int Statement::Run() {
    int rc;
    while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW) {
    }
    Clear();
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

void Statement::Clear() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

int SaveStatements::Prepare(sqlite3* db) {
    int rc = SQLITE_OK;
    upsert = Statement(db, kUpsert, rc);
    if (rc == SQLITE_OK) erase = Statement(db, kDelete, rc);
    if (rc == SQLITE_OK) eraseAll = Statement(db, kDeleteAll, rc);
    if (rc == SQLITE_OK) begin = Statement(db, "BEGIN IMMEDIATE", rc);
    if (rc == SQLITE_OK) commit = Statement(db, "COMMIT", rc);
    if (rc == SQLITE_OK) rollback = Statement(db, "ROLLBACK", rc);
    return rc;
}

int SaveStatements::Upsert(std::string_view key, const Store::Value& v) {
    sqlite3_stmt* s = upsert.get();
    const char* type = StoredTypeName(v);
    BindText(s, 1, key);
    BindText(s, 2, type);
    BindValue(s, 3, v, type);
    return upsert.Run();
}

int SaveStatements::Erase(std::string_view key) {
    BindText(erase.get(), 1, key);
    return erase.Run();
}

int Exec(sqlite3* db, const char* sql) {
    int rc = SQLITE_OK;
    Statement s(db, sql, rc);
    return rc == SQLITE_OK ? s.Run() : rc;
}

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

std::string ErrorText(sqlite3* db, int rc) {
    std::string text =
        db && sqlite3_errcode(db) != SQLITE_OK ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    // A full disk or a refused write shows as "disk I/O error": the system says which.
    const int primary = rc & 0xff;
    const bool fileError = primary == SQLITE_IOERR || primary == SQLITE_FULL ||
                           primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY ||
                           primary == SQLITE_PERM;
    if (int e = db && fileError ? sqlite3_system_errno(db) : 0; e != 0) {
        text += std::string(" (") + std::strerror(e) + ")";
    }
    return text;
}

bool IsDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

const char* StoredTypeName(const Store::Value& v) {
    switch (static_cast<StoreType>(v.index())) {
        case StoreType::Int:
            return "int";
        case StoreType::Float: {
            float f = std::get<float>(v);
            // REAL turns NaN into NULL, and SQLite tools show -0.0 as 0.0.
            return std::isnan(f) || (f == 0.0f && std::signbit(f)) ? "float-bits" : "float";
        }
        case StoreType::String:
            return IsPlainText(std::get<std::string>(v)) ? "string" : "string-bytes";
    }
    return "int";
}

void BindValue(sqlite3_stmt* s, int index, const Store::Value& v, std::string_view storedType) {
    switch (static_cast<StoreType>(v.index())) {
        case StoreType::Int:
            sqlite3_bind_int(s, index, std::get<int>(v));
            break;
        case StoreType::Float: {
            float f = std::get<float>(v);
            if (storedType == "float")
                sqlite3_bind_double(s, index, static_cast<double>(f));
            else
                sqlite3_bind_int64(s, index, BitCast<std::uint32_t>(f));
            break;
        }
        case StoreType::String: {
            const std::string& str = std::get<std::string>(v);
            if (storedType == "string")
                BindText(s, index, str);  // never NULL: data() of "" is valid
            else
                sqlite3_bind_blob(s, index, str.data(), static_cast<int>(str.size()),
                                  SQLITE_STATIC);
            break;
        }
    }
}

// Schema 1 kept every float as its bit pattern and every string as a blob.
bool ReadRow(sqlite3_stmt* s, std::int64_t schema, std::string& key, Store::Value& value) {
    const unsigned char* k = sqlite3_column_text(s, 0);
    key.assign(k ? reinterpret_cast<const char*>(k) : "", sqlite3_column_bytes(s, 0));
    const unsigned char* t = sqlite3_column_text(s, 1);
    std::string_view type(t ? reinterpret_cast<const char*>(t) : "", sqlite3_column_bytes(s, 1));
    int column = sqlite3_column_type(s, 2);
    auto bits = [&] {
        std::int64_t n = sqlite3_column_int64(s, 2);
        if (n < 0 || n > std::numeric_limits<std::uint32_t>::max()) return false;
        value = BitCast<float>(static_cast<std::uint32_t>(n));
        return true;
    };
    auto bytes = [&] {
        const void* b = sqlite3_column_blob(s, 2);
        value = std::string(b ? static_cast<const char*>(b) : "", sqlite3_column_bytes(s, 2));
        return true;
    };
    if (type == "int" && column == SQLITE_INTEGER) {
        std::int64_t n = sqlite3_column_int64(s, 2);
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
            return false;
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
    if ((type == "string" || type == "string-bytes") &&
        (column == SQLITE_BLOB || column == SQLITE_TEXT))
        return bytes();
    return false;
}

bool SameValue(const Store::Value& a, const Store::Value& b) {
    if (a.index() != b.index()) return false;
    if (const float* f = std::get_if<float>(&a)) {
        return BitCast<std::uint32_t>(*f) == BitCast<std::uint32_t>(std::get<float>(b));
    }
    return a == b;
}

bool LockWait::Stopped() const {
    if (!StopRequest::pending()) return false;
    int before = stopsBefore.load(std::memory_order_relaxed);
    return before < 0 || StopRequest::count() > before;
}

int LockWait::Handler(void* self, int attempt) {
    auto* wait = static_cast<LockWait*>(self);
    if (attempt >= wait->attempts.load(std::memory_order_relaxed) || wait->Stopped()) return 0;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
    return 1;
}

}  // namespace engine::store
