#include "engine/input/InputRecorder.h"

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/input/InputScript.h"

namespace engine {

InputRecorder::~InputRecorder() {
    if (file_) std::fclose(file_);
}

bool InputRecorder::Open(const std::string& path, std::string* error) {
    if (file_) std::fclose(file_);
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        if (error) *error = path + ": cannot write the recording: " + std::strerror(errno);
        return false;
    }
    path_ = path;
    lines_ = 0;
    failure_.clear();
    // A file that opens but takes nothing (/dev/full) fails here, as any later write would.
    Write("# recorded input: FRAME down|move|up X Y (pixels from the bottom-left corner)\n");
    return true;
}

bool InputRecorder::Write(const std::string& text) {
    if (std::fwrite(text.data(), 1, text.size(), file_) == text.size() && std::fflush(file_) == 0)
        return true;
    // A full disk must not stop the game; the recording just ends here, once said.
    failure_ = path_ + ": the recording stopped: " + std::strerror(errno);
    Log::Error(failure_);
    return false;
}

void InputRecorder::Record(std::int64_t frame, const InputEvent& e) {
    if (!file_ || failed()) return;
    // The script has no other buttons; what they did to the pointer's place still counts.
    const bool otherButton =
        (e.kind == InputEvent::Kind::PointerDown || e.kind == InputEvent::Kind::PointerUp) &&
        e.button != 0;
    std::string line =
        InputScript::FormatLine(frame, otherButton ? InputEvent::Move(e.position) : e);
    if (line.empty()) return;
    line += '\n';
    if (Write(line)) ++lines_;
}

}  // namespace engine
