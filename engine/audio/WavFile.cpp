#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/FileRead.h"

namespace engine {

namespace {

std::uint32_t U32(std::string_view b, size_t at) {
    return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8 |
           std::uint32_t(std::uint8_t(b[at + 2])) << 16 |
           std::uint32_t(std::uint8_t(b[at + 3])) << 24;
}
std::uint16_t U16(std::string_view b, size_t at) {
    return std::uint16_t(std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8);
}

void PutU32(unsigned char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = (unsigned char)(v >> (8 * i));
}
void PutU16(unsigned char* p, std::uint16_t v) {
    p[0] = (unsigned char)v;
    p[1] = (unsigned char)(v >> 8);
}

constexpr int kHeaderBytes = 44;

}  // namespace

bool WavFile::Parse(std::string_view b, SoundClip& out, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE")
        return fail("not a WAVE file (no RIFF/WAVE header)");
    bool haveFormat = false;
    int channels = 0, rate = 0, bits = 0;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::string_view id = b.substr(at, 4);
        const std::uint32_t size = U32(b, at + 4);
        const size_t body = at + 8;
        if (size > b.size() - body)
            return fail("the '" + std::string(id) + "' chunk runs past the end of the file");
        if (id == "fmt ") {
            if (size < 16) return fail("the format chunk is too short");
            const int format = U16(b, body);
            channels = U16(b, body + 2);
            rate = int(U32(b, body + 4));
            bits = U16(b, body + 14);
            if (format != 1)
                return fail("only PCM samples are supported (format " + std::to_string(format) +
                            ")");
            if (bits != 16)
                return fail(std::to_string(bits) + "-bit samples are not supported (16-bit only)");
            if (channels != 1 && channels != 2)
                return fail(std::to_string(channels) +
                            " channels are not supported (mono or stereo)");
            if (rate < 8000 || rate > 192000)
                return fail(std::to_string(rate) + " samples a second is out of range");
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) return fail("the data chunk comes before the format chunk");
            const size_t count = size / 2;
            out.sampleRate = rate;
            out.channels = channels;
            out.samples.resize(count - count % size_t(channels));
            for (size_t i = 0; i < out.samples.size(); ++i)
                out.samples[i] = float(std::int16_t(U16(b, body + 2 * i))) / 32768.0f;
            return true;
        }
        at = body + size + (size & 1);  // chunks are padded to an even size
    }
    return fail(haveFormat ? "no data chunk" : "no format chunk");
}

bool WavFile::Read(const std::filesystem::path& file, SoundClip& out, std::string* error) {
    std::string bytes, readError;
    if (FileRead::Whole(file, bytes, readError) != FileRead::Result::Ok) {
        if (error) *error = readError;
        return false;
    }
    std::string why;
    if (Parse(bytes, out, &why)) return true;
    if (error) *error = file.string() + ": " + why;
    return false;
}

bool WavWriter::Open(const std::filesystem::path& file, int sampleRate, std::string* error) {
    Close();
    file_ = std::fopen(file.string().c_str(), "wb");
    if (!file_) {
        if (error) *error = "cannot write '" + file.string() + "': " + std::strerror(errno);
        return false;
    }
    sampleRate_ = sampleRate;
    frames_ = 0;
    failed_ = false;
    WriteHeader();
    return !failed_;
}

void WavWriter::WriteHeader() {
    unsigned char h[kHeaderBytes];
    const std::uint32_t dataBytes =
        std::uint32_t(std::min<std::int64_t>(frames_ * 4, 0xFFFFFFFFll - 36));
    std::memcpy(h, "RIFF", 4);
    PutU32(h + 4, 36 + dataBytes);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    PutU32(h + 16, 16);
    PutU16(h + 20, 1);  // PCM
    PutU16(h + 22, 2);  // stereo
    PutU32(h + 24, std::uint32_t(sampleRate_));
    PutU32(h + 28, std::uint32_t(sampleRate_) * 4);
    PutU16(h + 32, 4);
    PutU16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    PutU32(h + 40, dataBytes);
    const long end = std::ftell(file_);
    std::fseek(file_, 0, SEEK_SET);
    if (std::fwrite(h, 1, sizeof h, file_) != sizeof h) failed_ = true;
    if (end > kHeaderBytes) std::fseek(file_, end, SEEK_SET);
}

void WavWriter::Write(const float* stereo, int frames) {
    if (!file_ || frames <= 0) return;
    unsigned char buf[4 * 256];
    for (int done = 0; done < frames;) {
        const int n = std::min(frames - done, 256);
        for (int i = 0; i < 2 * n; ++i) {
            const float v = std::clamp(stereo[2 * done + i], -1.0f, 1.0f);
            PutU16(buf + 2 * i, std::uint16_t(std::int16_t(std::lround(v * 32767.0f))));
        }
        if (std::fwrite(buf, 4, size_t(n), file_) != size_t(n)) failed_ = true;
        done += n;
    }
    frames_ += frames;
}

void WavWriter::Flush() {
    if (!file_) return;
    WriteHeader();
    if (std::fflush(file_) != 0) failed_ = true;
}

bool WavWriter::Close() {
    if (!file_) return !failed_;
    WriteHeader();
    if (std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
    return !failed_;
}

}  // namespace engine
