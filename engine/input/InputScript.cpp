#include "engine/input/InputScript.h"

#include "engine/input/InputScriptStream.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/CharConv.h"

namespace engine {

namespace {

// Carriage return counts as space, so lines ending in CR LF read like those ending in LF. The
// newline is absent because lines are already split when they get here.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Splits off the next whitespace-separated word; "" at the end or at a comment.
std::string_view NextWord(std::string_view& rest) {
    // Consumes from the caller's view: " 10 down 5 6" returns "10" and leaves " down 5 6" for the
    // next call.
    rest = Trim(rest);
    // A '#' opens a comment only where a word would start; inside a word, as in "a#b", it is an
    // ordinary character. Emptying the rest makes later calls return "" as well.
    if (rest.empty() || rest.front() == '#') {
        rest = {};
        return {};
    }
    size_t end = 0;
    while (end < rest.size() && !IsSpace(rest[end])) ++end;
    std::string_view w = rest.substr(0, end);
    rest.remove_prefix(end);
    return w;
}

// At most the first kShownChars characters of a bad line, control characters as '?'.
std::string Shown(std::string_view line) {
    constexpr size_t kShownChars = 80;
    std::string out(line.substr(0, kShownChars));
    for (char& c : out)
        if ((unsigned char)c < 0x20 || c == 0x7f) c = '?';
    if (line.size() > kShownChars) out += "...";
    return out;
}

class LineReader {
public:
    LineReader(const std::string& source, std::int64_t line, std::string_view text)
        : source_(source), line_(line), text_(Trim(text)) {}

    [[noreturn]] void Fail(const std::string& message) const {
        throw InputScriptError(source_ + ":" + std::to_string(line_) + ": " + message + ": '" +
                               Shown(text_) + "'");
    }

    std::int64_t Frame(std::string_view w) const {
        std::int64_t f = -1;
        auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), f);
        // The whole word must be used up: "10x" parses as 10 but stops before the x, so it fails.
        // A number too large for 64 bits fails through ec.
        if (w.empty() || ec != std::errc() || p != w.data() + w.size() || f < 0)
            Fail("expected a frame number (0 or more) first");
        return f;
    }

    float Number(std::string_view w, const char* what) const {
        float v = 0;
        auto [p, ec] = FromChars(w.data(), w.data() + w.size(), v);
        if (w.empty() || ec != std::errc() || p != w.data() + w.size() || !std::isfinite(v))
            Fail(std::string("expected a number for ") + what);
        return v;
    }

    KeyCode Key(std::string_view w) const {
        if (w.empty()) Fail("expected a key name");
        auto k = KeyCodeFromName(w);
        // Fail never returns, which is why the dereference below needs no further check.
        if (!k) Fail("unknown key '" + std::string(w) + "'");
        return *k;
    }

    void End(std::string_view rest) const {
        // A trailing comment passes, because NextWord returns "" for it.
        if (!NextWord(rest).empty()) Fail("unexpected text at the end of the line");
    }

    std::string Text(std::string_view rest) const {
        rest = Trim(rest);
        if (rest.empty()) Fail("expected the text to type");
        // Unquoted text runs to the end of the line and keeps any '#', so only quoted text can be
        // followed by a comment.
        if (rest.front() != '"') return std::string(rest);
        // A JSON string: find its closing quote, honouring escapes.
        size_t i = 1;
        while (i < rest.size() && rest[i] != '"') i += rest[i] == '\\' ? 2 : 1;
        // A backslash as the last character makes the scan step past the end, hence >= and not ==.
        // For "a\"b" the scan goes from index 2 to 4 and finds the closing quote at 5, so the six
        // characters 0 to 5 are parsed.
        if (i >= rest.size()) Fail("the quoted text has no closing quote");
        std::string out;
        try {
            out = nlohmann::json::parse(rest.substr(0, i + 1)).get<std::string>();
        } catch (const nlohmann::json::exception&) {
            Fail("the quoted text has a bad escape");
        }
        End(rest.substr(i + 1));
        return out;
    }

private:
    // Borrowed, like the view below: a reader must not outlive the source name or the line it was
    // made from.
    const std::string& source_;
    std::int64_t line_;
    std::string_view text_;
};

}  // namespace

void InputScript::FailLine(const std::string& source, std::int64_t lineNo, std::string_view line,
                           const std::string& message) {
    LineReader(source, lineNo, line).Fail(message);
}

void InputScript::ReadLine(std::string_view line, std::int64_t lineNo, const std::string& source,
                           std::vector<Entry>& out) {
    std::string_view rest = line;
    std::string_view first = NextWord(rest);
    if (first.empty()) return;  // blank or a comment
    LineReader r(source, lineNo, line);
    std::int64_t frame = r.Frame(first);
    std::string_view verb = NextWord(rest);
    auto add = [&](InputEvent e) { out.push_back({frame, std::move(e), lineNo}); };
    if (verb == "down" || verb == "move" || verb == "up") {
        std::string_view xs = NextWord(rest), ys = NextWord(rest);
        if (xs.empty() || ys.empty()) r.Fail("expected 'FRAME " + std::string(verb) + " X Y'");
        Vector2 p{r.Number(xs, "X"), r.Number(ys, "Y")};
        r.End(rest);
        add(verb == "down" ? InputEvent::Down(p)
            : verb == "up" ? InputEvent::Up(p)
                           : InputEvent::Move(p));
    } else if (verb == "key" || verb == "keydown" || verb == "keyup") {
        KeyCode k = r.Key(NextWord(rest));
        r.End(rest);
        if (verb != "keyup") add(InputEvent::KeyPress(k));
        if (verb != "keydown") add(InputEvent::KeyRelease(k));
    } else if (verb == "text") {
        add(InputEvent::Typed(r.Text(rest)));
    } else if (verb.empty()) {
        r.Fail(
            "expected an action after the frame number (down, move, up, key, keydown, keyup, "
            "text)");
    } else {
        r.Fail("unknown action '" + std::string(verb) +
               "' (down, move, up, key, keydown, keyup, text)");
    }
}

void InputScript::Finish() {
    auto byFrame = [](const Entry& a, const Entry& b) { return a.frame < b.frame; };
    if (!std::is_sorted(entries_.begin(), entries_.end(),
                        byFrame))  // most scripts are written in order
        std::stable_sort(entries_.begin(), entries_.end(), byFrame);
}

InputScript InputScript::Parse(std::string_view text, std::string sourceName) {
    InputScript s;
    s.source_ = std::move(sourceName);
    std::int64_t lineNo = 0;
    // A final newline leaves the text empty and ends the loop, so it does not count as one more
    // line.
    while (!text.empty()) {
        size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        ++lineNo;
        if (line.size() > kMaxLineLength) FailLine(s.source_, lineNo, line, LongLine());
        ReadLine(line, lineNo, s.source_, s.entries_);
    }
    s.Finish();
    return s;
}

std::string InputScript::LongLine() {
    return "the line is longer than " + std::to_string(kMaxLineLength) + " characters";
}

std::string InputScript::FormatLine(std::int64_t frame, const InputEvent& e) {
    // Shortest text that reads back to the same float, so a replay lands on the same pixel.
    auto num = [](float v) {
        char buf[32];
        auto [p, ec] = ToChars(buf, buf + sizeof buf, v);
        return ec == std::errc() ? std::string(buf, p) : std::string("0");
    };
    std::string f = std::to_string(frame);
    switch (e.kind) {
        case InputEvent::Kind::PointerDown:
        case InputEvent::Kind::PointerMove:
        case InputEvent::Kind::PointerUp: {
            if (e.kind != InputEvent::Kind::PointerMove && e.button != 0) return {};
            const char* verb = e.kind == InputEvent::Kind::PointerDown ? "down"
                               : e.kind == InputEvent::Kind::PointerUp ? "up"
                                                                       : "move";
            return f + " " + verb + " " + num(e.position.x) + " " + num(e.position.y);
        }
        case InputEvent::Kind::KeyDown:
            return e.key == KeyCode::None ? std::string() : f + " keydown " + KeyCodeName(e.key);
        case InputEvent::Kind::KeyUp:
            return e.key == KeyCode::None ? std::string() : f + " keyup " + KeyCodeName(e.key);
        case InputEvent::Kind::KeyRepeat:
            return {};
        case InputEvent::Kind::Text:
            if (e.text.empty()) return {};
            // Always quoted: the text may start or end with spaces or hold a '#'.
            return f + " text " +
                   nlohmann::json(e.text).dump(-1, ' ', false,
                                               nlohmann::json::error_handler_t::replace);
    }
    return {};
}

InputScript InputScript::Load(const std::string& path) {
    InputScriptStream stream(path);
    InputScript s;
    s.source_ = path;
    Entry e;
    while (stream.Next(std::numeric_limits<std::int64_t>::max(), e))
        s.entries_.push_back(std::move(e));
    return s;
}

}  // namespace engine
