#include "engine/input/InputScriptStream.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace engine {

InputScriptStream::InputScriptStream(const std::string& path) : path_(path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        throw InputScriptError(path + ": is a folder, not an input script");
    in_.open(path, std::ios::binary);
    if (!in_) throw InputScriptError(path + ": cannot open the input script");
    chunk_.resize(size_t(1) << 16);
    Fill();
}

bool InputScriptStream::Next(std::int64_t frame, InputScript::Entry& out) {
    // Refills once fewer than 128 events wait, and then up to 256.
    if (buffer_.size() < kReadAhead / 2 && !ended_) {  // in batches, not a line per event
        try {
            Fill();
        } catch (const InputScriptError& e) {
            error_ = e.what();  // the events before the bad line still play
        }
    }
    if (buffer_.empty()) {
        if (error_.empty()) return false;
        std::string message = std::move(error_);
        // A moved-from string has no guaranteed content. It must be empty for finished() to become
        // true and for later calls to return false.
        error_.clear();
        throw InputScriptError(message);
    }
    if (buffer_.front().frame > frame) return false;
    out = std::move(buffer_.front());
    buffer_.pop_front();
    return true;
}

// The queue can pass kReadAhead by one: with 255 waiting, a "key" line adds two events and makes
// 257.
void InputScriptStream::Fill() {
    while (!ended_ && buffer_.size() < kReadAhead) ReadLine();
}

void InputScriptStream::ReadLine() {
    try {
        if (!NextLine()) {
            ended_ = true;
            return;
        }
        lineEntries_.clear();
        InputScript::ReadLine(line_, lineNo_, path_, lineEntries_);
        if (lineEntries_.empty()) return;
        std::int64_t frame = lineEntries_.front().frame;
        if (frame < lastFrame_)
            InputScript::FailLine(path_, lineNo_, line_,
                                  "frame " + std::to_string(frame) + " comes after frame " +
                                      std::to_string(lastFrame_) + " on line " +
                                      std::to_string(lastFrameLine_) +
                                      " (lines must be in frame order)");
        if (frame > lastFrame_) lastFrame_ = frame, lastFrameLine_ = lineNo_;
        if (lastFrameLine_ == 0) lastFrameLine_ = lineNo_;
        for (InputScript::Entry& e : lineEntries_) buffer_.push_back(std::move(e));
        peakBuffered_ = std::max(peakBuffered_, buffer_.size());
    } catch (...) {
        ended_ = true;  // what was read before the bad line is still delivered
        throw;
    }
}

// Chunk by chunk, so that the file is never held whole and an endless line (a device that
// never ends one) stops at the length limit.
bool InputScriptStream::NextLine() {
    line_.clear();
    for (;;) {
        if (chunkPos_ == chunkEnd_) {
            if (inEnded_) break;
            in_.read(chunk_.data(), std::streamsize(chunk_.size()));
            if (in_.bad()) throw InputScriptError(path_ + ": cannot read the input script");
            chunkPos_ = 0;
            chunkEnd_ = size_t(in_.gcount());
            if (chunkEnd_ == 0) {
                inEnded_ = true;
                break;
            }
        }
        std::string_view chunk(chunk_.data() + chunkPos_, chunkEnd_ - chunkPos_);
        size_t nl = chunk.find('\n');
        size_t take = nl == std::string_view::npos ? chunk.size() : nl;
        if (line_.size() + take > InputScript::kMaxLineLength) {
            line_.append(
                chunk.substr(0, std::min(take, InputScript::kMaxLineLength + 1 - line_.size())));
            InputScript::FailLine(path_, lineNo_ + 1, line_, InputScript::LongLine());
        }
        line_.append(chunk.substr(0, take));
        chunkPos_ += nl == std::string_view::npos ? take : take + 1;
        if (nl != std::string_view::npos) {
            ++lineNo_;
            return true;
        }
    }
    if (line_.empty()) return false;
    ++lineNo_;  // a last line without a newline
    return true;
}

}  // namespace engine
