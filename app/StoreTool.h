// The island-store command line: lets a tester list, read, change and clear the game's save
// file, and hammer one key for crash tests.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/Store.h"

// Exit codes: 0 done, 1 no such key, 2 bad usage, 3 the change could not be saved, 4 the
// save cannot be read. `in` gives the value of "set KEY TYPE -".
int RunStoreTool(const std::vector<std::string>& args, std::FILE* in, std::FILE* out,
                 std::FILE* err);
std::string StoreToolUsage();

// One entry as the tool prints it: "KEY TYPE VALUE". A backslash, newline, carriage return and
// NUL inside the key or a string show as \\, \n, \r and \0 so that every entry stays one line;
// floats print in the shortest form that reads back to the same bits (NaN payloads aside).
std::string FormatStoreEntry(const engine::Store::Entry& entry);
std::string EscapeStoreText(std::string_view text);
