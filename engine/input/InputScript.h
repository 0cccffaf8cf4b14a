// A scripted input source for tests, demos and the autoplay bot: pointer and keyboard events
// at given frame numbers (the runtime's Time::frameCount()), read from text such as
//
//   # tap, then drag to the right
//   10 down 270 480
//   10 up 270 480        # down and up in one frame still give a down frame, then an up frame
//   30 down 270 480
//   31 move 300 480      # X Y: pixels from the bottom-left corner
//   60 up 300 480
//   70 key Return        # press and release; keydown NAME / keyup NAME hold a key
//   71 text Captain Ahab  # typed text: the rest of the line, or a JSON string "with \"escapes\""
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

// A script that cannot be read; the message names the file and the line.
class InputScriptError : public std::runtime_error {
public:
    explicit InputScriptError(const std::string& message) : std::runtime_error(message) {}
};

class InputScript {
public:
    struct Entry {
        std::int64_t frame = 0;
        InputEvent event;
        std::int64_t line = 0;  // 1-based, for messages
    };

    static constexpr size_t kMaxLineLength = 4096;  // longer lines are errors

    InputScript() = default;
    // Throws InputScriptError at the first malformed or overlong line; the message names the
    // source and the line and quotes at most its first 80 characters.
    static InputScript Parse(std::string_view text, std::string sourceName);
    // Reads the whole file through an InputScriptStream (a pipe works too), so its lines must be
    // in frame order. Also throws when the path is a folder or cannot be read.
    static InputScript Load(const std::string& path);
    // Appends the events of one script line (none for a blank line or a comment); throws
    // InputScriptError as Parse does.
    static void ReadLine(std::string_view line, std::int64_t lineNo, const std::string& source,
                         std::vector<Entry>& out);
    // Throws the error for a bad line: "SOURCE:LINE: MESSAGE: 'first 80 characters'".
    [[noreturn]] static void FailLine(const std::string& source, std::int64_t lineNo,
                                      std::string_view line, const std::string& message);
    static std::string LongLine();  // the message for a line over kMaxLineLength
    // One event as a script line (no newline) that Parse reads back to the same event at the
    // same frame; empty for what the format cannot say (a key repeat, a non-primary button).
    static std::string FormatLine(std::int64_t frame, const InputEvent& e);

    const std::string& source() const { return source_; }
    const std::vector<Entry>& entries() const { return entries_; }  // by frame, then line
    std::int64_t lastFrame() const { return entries_.empty() ? 0 : entries_.back().frame; }
    std::vector<Entry> ReleaseEntries() { return std::move(entries_); }  // leaves the script empty

private:
    void Finish();  // orders the entries by frame, then line

    std::string source_;
    std::vector<Entry> entries_;
};

}  // namespace engine
