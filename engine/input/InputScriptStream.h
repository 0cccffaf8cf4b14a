// Reads an input script file while the game runs: the input system asks for the events up to
// the current frame and the stream reads only a small, fixed number of events beyond them, so
// a replay of any length needs the same little memory. The lines must therefore be in frame
// order; a line earlier than one already read is an error, as is any bad line, and each error
// is thrown when the reader reaches it (lines near the start: when the stream opens).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <fstream>
#include <string>
#include <vector>

#include "engine/input/InputScript.h"

namespace engine {

class InputScriptStream {
public:
    static constexpr size_t kReadAhead = 256;  // events read beyond the frame being played

    // Opens the file and reads its first kReadAhead events. Throws InputScriptError when the
    // path is a folder or cannot be read, or at a bad line among those first events.
    explicit InputScriptStream(const std::string& path);
    InputScriptStream(const InputScriptStream&) = delete;
    InputScriptStream& operator=(const InputScriptStream&) = delete;

    // The next event, when its frame is `frame` or earlier: true and `out` filled. Reads ahead
    // as it goes; a bad or out-of-order line found then is thrown as InputScriptError once
    // every event before it has been taken, and the stream gives nothing more.
    bool Next(std::int64_t frame, InputScript::Entry& out);
    bool finished() const { return ended_ && buffer_.empty() && error_.empty(); }  // all taken

    const std::string& source() const { return path_; }
    size_t buffered() const { return buffer_.size(); }
    size_t peakBuffered() const { return peakBuffered_; }  // the most events held at once

private:
    void Fill();      // reads lines until kReadAhead events wait, or the file ends
    void ReadLine();  // reads and checks one line; sets ended_ at the end of the file
    bool NextLine();  // the next raw line into line_; false at the end of the file

    std::string path_;
    std::ifstream in_;
    std::vector<char> chunk_;
    size_t chunkPos_ = 0, chunkEnd_ = 0;
    bool inEnded_ = false;
    std::string line_;
    std::int64_t lineNo_ = 0;
    std::int64_t lastFrame_ = 0, lastFrameLine_ = 0;  // for the order check
    std::vector<InputScript::Entry> lineEntries_;     // one line's events, reused
    std::deque<InputScript::Entry> buffer_;
    size_t peakBuffered_ = 0;
    bool ended_ = false;
    std::string error_;  // a bad line read ahead, thrown once the events before it are taken
};

}  // namespace engine
