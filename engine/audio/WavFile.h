// Reading and writing RIFF WAVE files of 16-bit PCM: sound clips come in as them and the mixed
// output of a run (--audio-out) goes out as one.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/audio/SoundClip.h"

namespace engine {

struct WavFile {
    // Parses a whole file's bytes: 16-bit PCM, mono or stereo, 8000..192000 samples a second.
    // False with the reason in *error ("not a WAVE file", "24-bit samples are not supported"...).
    static bool Parse(std::string_view bytes, SoundClip& out, std::string* error);
    // Reads and parses a file; the error names the file.
    static bool Read(const std::filesystem::path& file, SoundClip& out, std::string* error);
};

// Streams 16-bit stereo frames into a WAVE file. The header's sizes are brought up to date on
// every Flush and on Close, so a run that is killed still leaves a file any player reads.
class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter() { Close(); }
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    bool Open(const std::filesystem::path& file, int sampleRate, std::string* error);
    bool isOpen() const { return file_ != nullptr; }
    // Appends `frames` stereo frames (2 * frames values in -1..1, clamped).
    void Write(const float* stereo, int frames);
    void Flush();  // header sizes and the stdio buffer out to the file
    bool Close();  // false when any write failed
    bool failed() const { return failed_; }
    std::int64_t framesWritten() const { return frames_; }

private:
    void WriteHeader();
    std::FILE* file_ = nullptr;
    int sampleRate_ = 48000;
    std::int64_t frames_ = 0;
    bool failed_ = false;
};

}  // namespace engine
