#include "app/StoreTool.h"

#include <charconv>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>
#include <type_traits>
#include <variant>

#include "engine/store/DataDir.h"
#include "game/data/StoredDefaults.h"

namespace {

// The same numbers are written out in StoreToolUsage() and in the header, and scripts may test
// them, so change them together.
constexpr int kMissing = 1, kUsage = 2, kNotSaved = 3, kUnreadable = 4;

// Returns the exit code so that a caller can report and leave in one statement.
int BadUsage(std::FILE* err, const std::string& why) {
    std::fprintf(err, "island-store: %s\n%s", why.c_str(), StoreToolUsage().c_str());
    return kUsage;
}

// Accepts one leading plus, which from_chars itself refuses: "+5" becomes "5". The plus stays in
// "+-5", so that text fails, and "++5" fails on its second plus. The whole text must be used and
// the value must fit T, so "1e50" is rejected as a float.
template <typename T>
bool ParseNumber(std::string_view text, T& out) {
    if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && p == end;
}

std::string FormatFloat(float f) {
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, f);  // shortest round trip, no locale
    return ec == std::errc() ? std::string(buf, p) : std::string("nan");
}

// Waits for the change to reach the file; the tool's exit code is only 0 once it has.
bool Saved(engine::Store& store, std::FILE* err) {
    if (store.Flush()) return true;
    std::fprintf(err, "island-store: the change could not be saved (see the error above)\n");
    return false;
}

// fread returns 0 both at the end of the input and on an error, and ferror tells the two apart.
// Appending by length keeps NUL bytes; on failure `into` may hold part of the input.
bool ReadAll(std::FILE* in, std::string& into) {
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, in)) > 0) into.append(buf, n);
    return !std::ferror(in);
}

// A note when the game would not use what the save holds under `key`: no entry, or an entry
// of another type than the game reads.
void NoteDefault(std::FILE* err, const std::string& key,
                 const std::optional<engine::Store::Value>& stored) {
    std::optional<engine::Store::Value> fallback = StoredDefault(key);
    if (!fallback) return;
    std::string shown = FormatStoreEntry({key, *fallback});
    if (!stored) {
        std::fprintf(err, "island-store: the game reads its default: %s\n", shown.c_str());
    } else if (stored->index() != fallback->index()) {
        std::fprintf(err, "island-store: the game reads '%s' as %s, so it uses its default: %s\n",
                     EscapeStoreText(key).c_str(),
                     engine::StoreTypeName(static_cast<engine::StoreType>(fallback->index())),
                     shown.c_str());
    }
}

}  // namespace

std::string StoreToolUsage() {
    return "usage: island-store [--data-dir DIR] COMMAND\n"
           "  list                             every entry as 'KEY TYPE VALUE', sorted by key\n"
           "  get KEY                          the entry KEY (exit code 1 when there is none); for "
           "a\n"
           "                                   key the game reads with a default, says which\n"
           "  set KEY int|float|string VALUE   write an entry (VALUE is taken literally)\n"
           "  set KEY int|float|string -       the same with VALUE read from standard input: a\n"
           "                                   string takes every byte, a number drops one final\n"
           "                                   newline\n"
           "  delete KEY                       delete an entry (exit code 1 when there is none)\n"
           "  clear                            delete every entry\n"
           "  stress N KEY                     set KEY to 1..N one by one, printing each value "
           "once saved\n"
           "In printed keys and strings \\\\, \\n, \\r and \\0 stand for a backslash, newline, "
           "carriage\n"
           "return and NUL. list and get never create, move or change a file.\n"
           "Exit codes: 0 done, 1 no such key, 2 bad usage, 3 not saved, 4 the save cannot be "
           "read.\n";
}

std::string EscapeStoreText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\0':
                out += "\\0";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string FormatStoreEntry(const engine::Store::Entry& entry) {
    std::string line = EscapeStoreText(entry.key);
    line += ' ';
    line += engine::StoreTypeName(entry.type());
    line += ' ';
    switch (entry.type()) {
        case engine::StoreType::Int:
            line += std::to_string(std::get<int>(entry.value));
            break;
        case engine::StoreType::Float:
            line += FormatFloat(std::get<float>(entry.value));
            break;
        case engine::StoreType::String:
            line += EscapeStoreText(std::get<std::string>(entry.value));
            break;
    }
    return line;
}

int RunStoreTool(const std::vector<std::string>& args, std::FILE* in, std::FILE* out,
                 std::FILE* err) {
    std::string dataDir;
    size_t i = 0;
    for (; i < args.size(); ++i) {
        if (args[i] == "--help" || args[i] == "-h") {
            std::fputs(StoreToolUsage().c_str(), out);
            return 0;
        }
        if (args[i] != "--data-dir") break;
        if (i + 1 >= args.size()) return BadUsage(err, "--data-dir needs a directory");
        dataDir = args[++i];
        if (dataDir.empty()) return BadUsage(err, "--data-dir needs a directory");
    }
    if (i >= args.size()) return BadUsage(err, "no command given");
    const std::string& command = args[i];
    std::vector<std::string> rest(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
    auto needs = [&](size_t n) { return rest.size() == n; };

    // Check the whole command line before the save file is touched.
    std::optional<engine::Store::Value> newValue;
    int stressCount = 0;
    if (command == "list" || command == "clear") {
        if (!needs(0)) return BadUsage(err, command + " takes no arguments");
    } else if (command == "get" || command == "delete") {
        if (!needs(1)) return BadUsage(err, command + " needs exactly one KEY");
    } else if (command == "set") {
        if (!needs(3)) return BadUsage(err, "set needs KEY TYPE VALUE");
        const std::string& type = rest[1];
        std::string text = rest[2];
        if ((type == "int" || type == "float" || type == "string") && text == "-") {
            text.clear();
            if (!ReadAll(in, text)) {
                std::fprintf(err, "island-store: cannot read the value from standard input\n");
                return kUsage;
            }
            if (type != "string") {
                if (text.ends_with('\n')) text.pop_back();
                if (text.ends_with('\r')) text.pop_back();
            }
        }
        if (type == "int") {
            int v = 0;
            if (!ParseNumber(text, v))
                return BadUsage(err, "'" + text + "' is not a 32-bit integer");
            newValue = v;
        } else if (type == "float") {
            float v = 0;
            if (!ParseNumber(text, v)) return BadUsage(err, "'" + text + "' is not a float");
            newValue = v;
        } else if (type == "string") {
            newValue = text;
        } else {
            return BadUsage(err, "unknown type '" + type + "' (int, float or string)");
        }
    } else if (command == "stress") {
        if (!needs(2)) return BadUsage(err, "stress needs N KEY");
        if (!ParseNumber(rest[0], stressCount) || stressCount < 1) {
            return BadUsage(err, "'" + rest[0] + "' is not a positive count");
        }
    } else {
        return BadUsage(err, "unknown command '" + command + "'");
    }
    if ((command != "list" && command != "clear") && rest[0].empty())
        return BadUsage(err, "a KEY cannot be empty");
    if (command == "stress" && rest[1].empty()) return BadUsage(err, "a KEY cannot be empty");

    const std::filesystem::path dir = engine::DataDir::Resolve(dataDir);
    if (command == "list" || command == "get") {
        std::string error;
        std::unique_ptr<engine::Store> reader = engine::Store::OpenReadOnly(dir, &error);
        if (!reader) {
            std::fprintf(err, "island-store: %s\n", error.c_str());
            return kUnreadable;
        }
        if (reader->FileSchema() > engine::Store::kSchemaVersion) {
            std::fprintf(err,
                         "island-store: %s was written by a newer version of the game (schema "
                         "%lld, this version's is "
                         "%d): shown as this version reads it; this version does not change it\n",
                         reader->FilePath().string().c_str(),
                         static_cast<long long>(reader->FileSchema()),
                         engine::Store::kSchemaVersion);
        }
        if (command == "list") {
            for (const auto& e : reader->Entries())
                std::fprintf(out, "%s\n", FormatStoreEntry(e).c_str());
            return 0;
        }
        std::optional<engine::Store::Value> v = reader->Get(rest[0]);
        if (v)
            std::fprintf(out, "%s\n", FormatStoreEntry({rest[0], *v}).c_str());
        else
            std::fprintf(err, "island-store: no entry '%s'\n", EscapeStoreText(rest[0]).c_str());
        NoteDefault(err, rest[0], v);
        return v ? 0 : kMissing;
    }

    std::unique_ptr<engine::Store> store = engine::Store::Open(dir);
    if (command == "delete") {
        if (!store->HasKey(rest[0])) {
            std::fprintf(err, "island-store: no entry '%s'\n", EscapeStoreText(rest[0]).c_str());
            return kMissing;
        }
        store->DeleteKey(rest[0]);
        return Saved(*store, err) ? 0 : kNotSaved;
    }
    if (command == "clear") {
        store->DeleteAll();
        return Saved(*store, err) ? 0 : kNotSaved;
    }
    if (command == "set") {
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, int>)
                    store->SetInt(rest[0], v);
                else if constexpr (std::is_same_v<T, float>)
                    store->SetFloat(rest[0], v);
                else
                    store->SetString(rest[0], v);
            },
            *newValue);
        if (!Saved(*store, err)) return kNotSaved;
        std::fprintf(out, "%s\n", FormatStoreEntry({rest[0], *newValue}).c_str());
        return 0;
    }
    // stress: a value is printed only after its commit returned, so a reader of our output
    // knows a lower bound of what the file must hold whenever we are killed.
    const std::string& key = rest[1];
    for (int n = 1; n <= stressCount; ++n) {
        store->SetInt(key, n);
        if (!Saved(*store, err)) return kNotSaved;
        std::fprintf(out, "%d\n", n);
        std::fflush(out);
    }
    return 0;
}
