// Hand-built WAVE files for the audio tests: the header fields spelled out, so a test can break
// exactly one of them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wavtest {

inline void U32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 0xFF);
}
inline void U16(std::string& s, std::uint16_t v) {
    s += char(v & 0xFF);
    s += char(v >> 8);
}

struct Format {
    std::uint16_t format = 1, channels = 1, bits = 16;
    std::uint32_t rate = 48000;
};

// RIFF/WAVE with a format chunk, optionally an odd-sized chunk before the data, then the samples.
inline std::string Build(const std::vector<std::int16_t>& samples, Format f = {},
                         bool extraChunk = false) {
    std::string body = "WAVE";
    body += "fmt ";
    U32(body, 16);
    U16(body, f.format);
    U16(body, f.channels);
    U32(body, f.rate);
    U32(body, f.rate * f.channels * f.bits / 8);
    U16(body, std::uint16_t(f.channels * f.bits / 8));
    U16(body, f.bits);
    if (extraChunk) {  // three bytes of something else, padded to four
        body += "LIST";
        U32(body, 3);
        body += "abc";
        body += '\0';
    }
    body += "data";
    U32(body, std::uint32_t(samples.size() * 2));
    for (std::int16_t v : samples) U16(body, std::uint16_t(v));
    std::string file = "RIFF";
    U32(file, std::uint32_t(body.size()));
    return file + body;
}

}  // namespace wavtest
