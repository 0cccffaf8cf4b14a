#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr double kFadeInSeconds = 0.001;   // long enough not to click, short enough to keep the hit
constexpr double kFadeOutSeconds = 0.005;  // a stopped voice
constexpr double kLimiterRelease = 0.1;    // seconds for the limiter's gain to recover

float Clamp(float v, float lo, float hi) { return std::isfinite(v) ? std::clamp(v, lo, hi) : lo; }

}  // namespace

Mixer::Mixer(int sampleRate)
    : sampleRate_(sampleRate),
      releasePerFrame_(float(1 - std::exp(-1.0 / (kLimiterRelease * sampleRate)))),
      rampPerFrame_(float(1.0 / (kFadeInSeconds * sampleRate))) {}

bool Mixer::Play(std::uint32_t voiceId, const SoundClip* clip, float volume, float pitch,
                 AudioBus bus, bool loop) {
    if (!clip || clip->frames() == 0 || clip->sampleRate <= 0) return false;
    Command c;
    c.op = Op::Play;
    c.voiceId = voiceId;
    c.clip = clip;
    c.volume = Clamp(volume, 0, 4) * clip->volume;
    c.pitch = Clamp(pitch, 0.05f, 8);
    c.bus = bus;
    c.loop = loop;
    return commands_.Push(c);
}

bool Mixer::Stop(std::uint32_t voiceId) {
    Command c;
    c.op = Op::Stop;
    c.voiceId = voiceId;
    return commands_.Push(c);
}

bool Mixer::StopAll() {
    Command c;
    c.op = Op::StopAll;
    return commands_.Push(c);
}

bool Mixer::SetMasterVolume(float volume) {
    Command c;
    c.op = Op::Master;
    c.volume = Clamp(volume, 0, 1);
    return commands_.Push(c);
}

bool Mixer::SetBusVolume(AudioBus bus, float volume) {
    Command c;
    c.op = Op::Bus;
    c.bus = bus;
    c.volume = Clamp(volume, 0, 1);
    return commands_.Push(c);
}

void Mixer::Apply(const Command& c) {
    switch (c.op) {
        case Op::Play:
            Start(c);
            break;
        case Op::Stop:
            for (Voice& v : voices_)
                if (v.clip && v.id == c.voiceId) v.stopping = true;
            break;
        case Op::StopAll:
            for (Voice& v : voices_)
                if (v.clip) v.stopping = true;
            break;
        case Op::Master:
            master_ = c.volume;
            break;
        case Op::Bus:
            bus_[size_t(c.bus)] = c.volume;
            break;
    }
}

void Mixer::Start(const Command& c) {
    Voice* slot = nullptr;
    for (Voice& v : voices_)
        if (!v.clip) {
            slot = &v;
            break;
        }
    if (!slot)  // every voice busy: the oldest effect gives way (music is never cut)
        for (Voice& v : voices_)
            if (v.bus == AudioBus::Effects && (!slot || v.started < slot->started)) slot = &v;
    if (!slot) return;
    Voice& v = *slot;
    v.clip = c.clip;
    v.id = c.voiceId;
    v.started = ++starts_;
    v.position = 0;
    v.step = double(c.pitch) * c.clip->sampleRate / sampleRate_;
    v.gain = c.volume;
    v.ramp = 0;
    v.stopping = false;
    v.loop = c.loop;
    v.bus = c.bus;
}

void Mixer::MixVoice(Voice& v, float busGain0, float busGain1, int frames) {
    const float* data = v.clip->samples.data();
    const size_t length = v.clip->frames();
    const bool stereo = v.clip->channels == 2;
    const float fadeOut = rampPerFrame_ * float(kFadeInSeconds / kFadeOutSeconds);
    const float busStep = (busGain1 - busGain0) / float(frames);
    float* out = sum_.data();
    // Most blocks of most voices: fully faded in, not stopping, mono, and the block ends before
    // the clip does. Those take a loop without a branch.
    if (!stereo && !v.stopping && v.ramp >= 1 &&
        v.position + v.step * frames + 1 < double(length)) {
        double pos = v.position;
        const float g0 = v.gain * busGain0, gStep = v.gain * busStep;
        for (int i = 0; i < frames; ++i) {
            const size_t i0 = size_t(pos);
            const float f = float(pos - double(i0));
            const float s = (g0 + gStep * float(i)) * (data[i0] + (data[i0 + 1] - data[i0]) * f);
            out[2 * i] += s;
            out[2 * i + 1] += s;
            pos += v.step;
        }
        v.position = pos;
        return;
    }
    for (int i = 0; i < frames; ++i) {
        if (v.position >= double(length)) {
            if (!v.loop) {
                v.clip = nullptr;
                return;
            }
            v.position = std::fmod(v.position, double(length));
        }
        if (v.stopping) {
            v.ramp -= fadeOut;
            if (v.ramp <= 0) {
                v.clip = nullptr;
                return;
            }
        } else if (v.ramp < 1) {
            v.ramp = std::min(1.0f, v.ramp + rampPerFrame_);
        }
        const size_t i0 = size_t(v.position);
        const float f = float(v.position - double(i0));
        size_t i1 = i0 + 1;
        const bool past = i1 >= length;
        if (past) i1 = 0;
        const float g = v.gain * v.ramp * (busGain0 + busStep * float(i));
        if (stereo) {
            const float l1 = past && !v.loop ? 0 : data[2 * i1],
                        r1 = past && !v.loop ? 0 : data[2 * i1 + 1];
            out[2 * i] += g * (data[2 * i0] + (l1 - data[2 * i0]) * f);
            out[2 * i + 1] += g * (data[2 * i0 + 1] + (r1 - data[2 * i0 + 1]) * f);
        } else {
            const float s1 = past && !v.loop ? 0 : data[i1];
            const float s = g * (data[i0] + (s1 - data[i0]) * f);
            out[2 * i] += s;
            out[2 * i + 1] += s;
        }
        v.position += v.step;
    }
}

void Mixer::MixBlock(float* stereo, int frames) {
    std::fill(sum_.begin(), sum_.begin() + 2 * frames, 0.0f);
    // Volume changes glide over one block, so that they do not click.
    std::array<float, 2> busEnd = bus_;
    for (Voice& v : voices_)
        if (v.clip) MixVoice(v, busNow_[size_t(v.bus)], busEnd[size_t(v.bus)], frames);
    busNow_ = busEnd;
    const float master0 = masterNow_, masterStep = (master_ - masterNow_) / float(frames);
    masterNow_ = master_;
    // The limiter: the gain drops at once to what keeps the louder channel under the ceiling
    // and recovers smoothly, so a pile of loud events is turned down, never clipped.
    float g = limiterGain_;
    for (int i = 0; i < frames; ++i) {
        const float m = master0 + masterStep * float(i);
        const float l = sum_[2 * i] * m, r = sum_[2 * i + 1] * m;
        const float peak = std::max(std::fabs(l), std::fabs(r));
        const float target = peak > kCeiling ? kCeiling / peak : 1.0f;
        if (target < g)
            g = target;
        else
            g += (target - g) * releasePerFrame_;
        stereo[2 * i] = l * g;
        stereo[2 * i + 1] = r * g;
    }
    limiterGain_ = g;
}

void Mixer::Mix(float* stereo, int frames) {
    Command c;
    while (commands_.Pop(c)) Apply(c);
    for (int done = 0; done < frames; done += kBlock)
        MixBlock(stereo + 2 * done, std::min(kBlock, frames - done));
    int active = 0;
    for (const Voice& v : voices_) active += v.clip != nullptr;
    activeVoices_.store(active, std::memory_order_relaxed);
}

}  // namespace engine
