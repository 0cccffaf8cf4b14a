// Writes every input event the input system takes in, at the frame it takes effect, as lines of
// an input script: `--input FILE` with the same seed then replays the run event for event. Each
// line is flushed as it is written, so a run that is killed keeps everything up to its end. A
// write that fails (a full disk) ends the recording, logged once; the game plays on, and
// failed() tells the program to say at exit that the recording is incomplete.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/input/InputEvent.h"

namespace engine {

class InputRecorder {
public:
    InputRecorder() = default;
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // Creates or empties the file; false with a message naming the file when it cannot.
    bool Open(const std::string& path, std::string* error);
    bool isOpen() const { return file_ != nullptr; }
    void Record(std::int64_t frame, const InputEvent& e);
    std::int64_t lines() const { return lines_; }  // events written
    bool failed() const { return !failure_.empty(); }
    const std::string& failure() const {
        return failure_;
    }  // "PATH: the recording stopped: REASON"
    const std::string& path() const { return path_; }

private:
    bool Write(const std::string& text);  // false, with failure_ set and logged, when it fails

    std::FILE* file_ = nullptr;
    std::string path_;
    std::int64_t lines_ = 0;
    std::string failure_;
};

}  // namespace engine
