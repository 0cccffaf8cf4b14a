// What another program sees in a save file right now: a read-only connection of its own, so the
// writer's uncommitted work is invisible to it.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <optional>
#include <string>

inline std::optional<long long> InFile(const std::filesystem::path& file, const std::string& key) {
    sqlite3* db = nullptr;
    std::optional<long long> out;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* q = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM entries WHERE key = ?1", -1, &q, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_text(q, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(q) == SQLITE_ROW) out = sqlite3_column_int64(q, 0);
        }
        sqlite3_finalize(q);
    }
    sqlite3_close(db);
    return out;
}
