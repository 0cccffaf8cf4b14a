// How the save's entries travel in and out of SQLite: the table and its statements, the type
// column of each value, binding a value and reading a row back by the rules of the file's
// schema. Used by the store's opening code and by its writer thread; nothing here locks.
#pragma once

#include <sqlite3.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "engine/store/Store.h"

namespace engine::store {

// Every statement is a constant; keys and values only ever travel as bound parameters.
extern const char* const kCreateTable;
extern const char* const kSelectAll;

class Statement {
public:
    Statement() = default;
    Statement(sqlite3* db, const char* sql, int& rc);
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(Statement&& o) noexcept : stmt_(std::exchange(o.stmt_, nullptr)) {}
    Statement& operator=(Statement&& o) noexcept {
        std::swap(stmt_, o.stmt_);
        return *this;
    }

    sqlite3_stmt* get() const { return stmt_; }
    explicit operator bool() const { return stmt_ != nullptr; }

    int Run();  // steps to the end; SQLITE_OK when it got there. Leaves it reset and unbound.
    void Clear();

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// The statements a save is written with, prepared once per connection.
struct SaveStatements {
    Statement upsert, erase, eraseAll, begin, commit, rollback;

    int Prepare(sqlite3* db);  // fails when the file's table is not a save table
    void Reset() { *this = SaveStatements(); }
    int Upsert(std::string_view key, const Store::Value& v);
    int Erase(std::string_view key);
};

int Exec(sqlite3* db, const char* sql);
// The first column of the first row of a constant query, as an integer or as text.
int QueryInt(sqlite3* db, const char* sql, std::int64_t& out);
int QueryText(sqlite3* db, const char* sql, std::string& out);
void BindText(sqlite3_stmt* s, int index, std::string_view text);

// What went wrong, in SQLite's words and the system's: never "not an error" for a code that
// is one (SQLite's last message can be older than the failure in hand).
std::string ErrorText(sqlite3* db, int rc);
// Statements fail for one of two reasons: the file is not a usable save (set it aside) or the
// file system refuses (keep the file, work from memory).
bool IsDamage(int rc);

// The type column of a value in the current schema: the readable form where it is exact.
const char* StoredTypeName(const Store::Value& v);
void BindValue(sqlite3_stmt* s, int index, const Store::Value& v, std::string_view storedType);
// Reads one row of kSelectAll back by the rules of the file's schema; false for a row this
// version cannot make sense of.
bool ReadRow(sqlite3_stmt* s, std::int64_t schema, std::string& key, Store::Value& value);
bool SameValue(const Store::Value& a, const Store::Value& b);  // floats compared by their bits

// The busy handler of a connection: how long a statement waits for another program's lock,
// in steps of 100 us (SQLite's own busy timeout sleeps in steps of milliseconds). A stop
// asked for with Ctrl+C or SIGTERM ends the wait: at once while opening, and on a new signal
// while closing (the first one may be what is closing us, and the last write deserves its wait).
struct LockWait {
    static constexpr int kPatientAttempts = 20000;  // about two seconds: opening, the last write
    static constexpr int kWriterAttempts = 2500;  // a quarter of a second: the writer retries later

    std::atomic<int> attempts{kPatientAttempts};
    std::atomic<int> stopsBefore{-1};  // -1: any stop ends the wait; else the stops seen at close

    void Install(sqlite3* db) { sqlite3_busy_handler(db, &LockWait::Handler, this); }
    bool Stopped() const;  // a stop that ends the wait has been asked for

private:
    static int Handler(void* self, int attempt);
};

}  // namespace engine::store
