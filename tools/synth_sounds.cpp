// Synthesizes the alert sounds as short 16-bit mono WAV files: the five the application ships,
// named after their ids, and, in the "system" subfolder, one for each system sound name it offers.
// Everything is computed here; nothing is recorded or downloaded.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Sample rate in frames per second, used for timing, phase steps, the filter coefficient and the
// WAV header.
constexpr int rate = 44100;
constexpr double pi = std::numbers::pi;

using Samples = std::vector<double>;

// A repeatable noise source, so that every build makes the same files.
class Noise {
public:
    // An xorshift step: three shift-xors of the 64-bit state, whose top 53 bits become a fraction
    // in [0, 1) that is then mapped to [-1, 1).
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return static_cast<double>(state_ >> 11) / static_cast<double>(1ULL << 53) * 2 - 1;
    }

private:
    // Must be nonzero: shifts and xors of a zero state leave it zero forever.
    std::uint64_t state_ = 0x9E3779B97F4A7C15ULL;
};

// Truncates, so 0.075 s gives 3307 frames rather than 3307.5.
std::size_t frames(double seconds) { return static_cast<std::size_t>(seconds * rate); }

// Mixes `part` into `out` starting at `at` seconds, growing `out` as needed.
void mix(Samples& out, const Samples& part, double at, double gain = 1) {
    const std::size_t start = frames(at);
    // New room is zero-filled; robot's third note at 0.18 s, for example, starts at frame 7938.
    if (out.size() < start + part.size()) out.resize(start + part.size(), 0);
    for (std::size_t i = 0; i < part.size(); ++i) out[start + i] += part[i] * gain;
}

// A tone whose frequency follows `hz(t)` and whose level follows `level(t)`, t in seconds.
Samples tone(double seconds, const std::function<double(double)>& hz, const std::function<double(double)>& level,
             const std::function<double(double)>& wave = [](double phase) { return std::sin(phase); }) {
    Samples out(frames(seconds));
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        out[i] = wave(phase) * level(t);
        // Phase is accumulated rather than computed as hz * t, so a changing frequency stays
        // continuous and the instantaneous pitch is hz(t).
        phase += 2 * pi * hz(t) / rate;
    }
    return out;
}

// A struck sound: a quick attack, then an exponential decay with time constant `decay`.
std::function<double(double)> struck(double decay, double attack = 0.004) {
    // Linear ramp to 1 over `attack`, times the decay; struck(0.12) at t = 0.002 s gives 0.5 *
    // e^-0.0167, about 0.49.
    return [=](double t) { return std::min(1.0, t / attack) * std::exp(-t / decay); };
}

// Rises over `attack`, holds, and falls over `release` at the end of `length`.
std::function<double(double)> held(double length, double attack, double release) {
    // The smaller of the rising and falling ramps; past `length` the fall goes negative and clamps
    // to 0. held(0.075, 0.005, 0.015) at 0.07 s gives 0.33.
    return [=](double t) { return std::clamp(std::min(t / attack, (length - t) / release), 0.0, 1.0); };
}

std::function<double(double)> steady(double hz) {
    return [=](double) { return hz; };
}

// Odd harmonics at 1/k approximate a square wave.
double square(double phase) { return std::sin(phase) + std::sin(3 * phase) / 3 + std::sin(5 * phase) / 5; }
double saw(double phase) {
    double sum = 0;
    // All harmonics at 1/k approximate a sawtooth.
    for (int k = 1; k <= 8; ++k) sum += std::sin(k * phase) / k;
    return sum * 0.6;
}
// Odd harmonics at 1/k² with alternating sign approximate a triangle.
double triangle(double phase) { return std::sin(phase) - std::sin(3 * phase) / 9 + std::sin(5 * phase) / 25; }

// Noise through a resonant band-pass around `hz` with quality `q`, shaped by `level`.
Samples breath(double seconds, double hz, double q, const std::function<double(double)>& level) {
    Noise noise;
    Samples out(frames(seconds));
    // A state-variable filter.
    const double f = 2 * std::sin(pi * hz / rate);
    double low = 0, band = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Damping is band / q, so a larger q gives a narrower band. high, band and low update in
        // this order so each uses the newest values.
        const double high = noise.next() - low - band / q;
        band += f * high;
        low += f * band;
        out[i] = band * level(static_cast<double>(i) / rate);
    }
    return out;
}

// --- The application's own sounds ---

Samples robot() {
    Samples out;
    const double notes[] = {880, 1320, 990, 1760};
    for (int i = 0; i < 4; ++i) {
        const double hz = notes[i];
        // Each note wobbles 3% at 40 Hz and starts 0.09 s after the previous one, leaving 0.015 s
        // between the 0.075 s notes.
        mix(out, tone(0.075, [hz](double t) { return hz * (1 + 0.03 * std::sin(2 * pi * 40 * t)); },
                      held(0.075, 0.005, 0.015), square),
            i * 0.09, 0.45);
    }
    return out;
}

Samples whistle() {
    return tone(0.6,
                [](double t) {
                    // Rises linearly from 1100 to 2500 Hz over 0.22 s, then falls to 1600 Hz at
                    // 0.6 s, with a 1% vibrato at 6 Hz.
                    const double glide = t < 0.22 ? 1100 + t / 0.22 * 1400 : 2500 - (t - 0.22) / 0.38 * 900;
                    return glide * (1 + 0.01 * std::sin(2 * pi * 6 * t));
                },
                held(0.6, 0.03, 0.08));
}

Samples bird() {
    Samples out;
    for (int i = 0; i < 3; ++i)
        mix(out, tone(0.07, [](double t) { return 5200 - t / 0.07 * 2200; }, held(0.07, 0.005, 0.03)), i * 0.11,
            0.7);
    return out;
}

Samples crickets() {
    Samples out;
    for (int i = 0; i < 3; ++i)
        mix(out,
            tone(0.16, steady(4400),
                 [](double t) {
                     // Keeping only the positive half of a 32 Hz sine and squaring it splits each
                     // 0.16 s tone into about five short pulses.
                     const double chirp = std::max(0.0, std::sin(2 * pi * 32 * t));
                     return chirp * chirp * held(0.16, 0.01, 0.02)(t);
                 }),
            i * 0.24, 0.6);
    return out;
}

Samples psst() {
    Samples out;
    // Two 0.26 s bursts 0.38 s apart, leaving a 0.12 s gap.
    for (int i = 0; i < 2; ++i) mix(out, breath(0.26, 6500, 1.2, held(0.26, 0.02, 0.09)), i * 0.38, 1.6);
    return out;
}

// --- Stand-ins for the system sounds the settings name ---

Samples basso() {
    Samples out = tone(0.5, steady(110), struck(0.12), saw);
    // A sine an octave below adds weight under the 110 Hz sawtooth.
    mix(out, tone(0.5, steady(55), struck(0.15)), 0, 0.6);
    return out;
}

// Half a sine over the 0.6 s length, so the noise swells and fades back to zero.
Samples blow() { return breath(0.6, 850, 3, [](double t) { return std::sin(pi * t / 0.6) * 1.5; }); }

Samples bottle() {
    // A slow 30 ms attack; pitch drops from 520 to 499 Hz.
    return tone(0.35, [](double t) { return 520 - 60 * t; }, struck(0.09, 0.03));
}

Samples frog() {
    Samples out;
    for (int i = 0; i < 2; ++i)
        mix(out,
            tone(0.14, [](double t) { return 140 - 40 * t; },
                 [](double t) { return (0.5 + 0.5 * std::sin(2 * pi * 45 * t)) * held(0.14, 0.01, 0.03)(t); }, saw),
            i * 0.2, 0.8);
    return out;
}

Samples funk() {
    Samples out = tone(0.18, steady(392), struck(0.07), saw);
    // The second note starts at 0.14 s, overlapping the first note's last 0.04 s.
    mix(out, tone(0.3, steady(523.25), struck(0.1), saw), 0.14);
    return out;
}

Samples glass() {
    Samples out = tone(1.2, steady(1760), struck(0.3));
    mix(out, tone(1.2, steady(2640), struck(0.18)), 0, 0.4);
    mix(out, tone(1.2, steady(4220), struck(0.08)), 0, 0.25);
    return out;
}

Samples hero() {
    Samples out;
    const double notes[] = {523.25, 659.25, 783.99, 1046.5};
    for (int i = 0; i < 4; ++i) {
        // The last note lasts 0.45 s with a 0.3 s release; the others last 0.1 s.
        const double length = i == 3 ? 0.45 : 0.1;
        mix(out, tone(length, steady(notes[i]), held(length, 0.005, i == 3 ? 0.3 : 0.02), triangle), i * 0.09, 0.7);
    }
    return out;
}

Samples morse() {
    Samples out;
    double at = 0;
    // Dot, dot, dash with 0.06 s gaps: notes start at 0, 0.12 and 0.24 s, and the sound ends at
    // 0.42 s.
    for (double length : {0.06, 0.06, 0.18}) {
        mix(out, tone(length, steady(700), held(length, 0.005, 0.005)), at, 0.6);
        at += length + 0.06;
    }
    return out;
}

Samples ping() {
    Samples out = tone(0.7, steady(1318.5), struck(0.16));
    mix(out, tone(0.7, steady(2637), struck(0.06)), 0, 0.2);
    return out;
}

Samples pop() {
    // Pitch falls from 420 to 100 Hz over 60 ms.
    return tone(0.06, [](double t) { return 420 - t / 0.06 * 320; }, struck(0.015, 0.002));
}

Samples purr() {
    Samples out = breath(0.65, 180, 6, [](double t) {
        // |sin| at 12 Hz gives 24 level peaks per second, swinging between 0.4 and 1.
        return (0.4 + 0.6 * std::fabs(std::sin(2 * pi * 12 * t))) * held(0.65, 0.05, 0.15)(t) * 3;
    });
    mix(out, tone(0.65, steady(90), [](double t) { return 0.3 * held(0.65, 0.05, 0.15)(t); }), 0);
    return out;
}

Samples sosumi() {
    Samples out = tone(0.3, steady(880), struck(0.09), triangle);
    mix(out, tone(0.45, steady(659.25), struck(0.13), triangle), 0.16);
    return out;
}

Samples submarine() {
    const Samples sonar = tone(0.6, steady(1000), struck(0.14));
    Samples out = sonar;
    // Two echoes of the same ping at 0.28 and 0.56 s, each quieter than the one before.
    mix(out, sonar, 0.28, 0.35);
    mix(out, sonar, 0.56, 0.12);
    return out;
}

Samples tink() { return tone(0.14, steady(4186), struck(0.03)); }

// Scales to a comfortable peak, fades the last few milliseconds and writes 16-bit PCM.
bool write(const std::filesystem::path& path, Samples samples) {
    double peak = 0;
    for (double s : samples) peak = std::max(peak, std::fabs(s));
    // Every file is scaled to a peak of 0.7, so gains given to mix only matter relative to other
    // parts of the same sound; a silent sound gets gain 0 instead of a division by zero.
    const double gain = peak > 0 ? 0.7 / peak : 0;
    const std::size_t fade = std::min(samples.size(), frames(0.005));
    // i counts back from the end, so the last sample is multiplied by 0 and the ramp spans the
    // last 220 frames.
    for (std::size_t i = 0; i < fade; ++i) samples[samples.size() - 1 - i] *= static_cast<double>(i) / fade;

    std::vector<std::int16_t> pcm;
    pcm.reserve(samples.size());
    for (double s : samples)
        pcm.push_back(static_cast<std::int16_t>(std::lround(std::clamp(s * gain, -1.0, 1.0) * 32767)));

    const auto dataBytes = static_cast<std::uint32_t>(pcm.size() * sizeof(std::int16_t));
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // Writes little-endian, as WAV requires, whatever the host byte order.
    auto u32 = [&out](std::uint32_t v) {
        const char bytes[] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
        out.write(bytes, 4);
    };
    auto u16 = [&out](std::uint16_t v) {
        const char bytes[] = {char(v), char(v >> 8)};
        out.write(bytes, 2);
    };
    out.write("RIFF", 4);
    // RIFF size is the file minus these first 8 bytes: 36 header bytes that follow plus the data.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    // Byte rate is 44100 frames × 1 channel × 2 bytes = 88200; the next field is bytes per frame.
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    // The cast keeps the two's-complement bit pattern, which u16 writes low byte first.
    for (std::int16_t s : pcm) u16(static_cast<std::uint16_t>(s));
    return static_cast<bool>(out);
}

struct Sound {
    const char* file;
    Samples (*make)();
};

// Paths under system/ depend on main creating that subfolder before any write.
const Sound sounds[] = {
    {"robot.wav", robot},          {"whistle.wav", whistle},         {"bird.wav", bird},
    {"crickets.wav", crickets},    {"psst.wav", psst},               {"system/Basso.wav", basso},
    {"system/Blow.wav", blow},     {"system/Bottle.wav", bottle},    {"system/Frog.wav", frog},
    {"system/Funk.wav", funk},     {"system/Glass.wav", glass},      {"system/Hero.wav", hero},
    {"system/Morse.wav", morse},   {"system/Ping.wav", ping},        {"system/Pop.wav", pop},
    {"system/Purr.wav", purr},     {"system/Sosumi.wav", sosumi},    {"system/Submarine.wav", submarine},
    {"system/Tink.wav", tink},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s output-folder\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    // Creates the output folder and its system subfolder in one call.
    std::filesystem::create_directories(folder / "system");
    for (const Sound& sound : sounds) {
        // Stops at the first failed file; files already written stay.
        if (!write(folder / sound.file, sound.make())) {
            std::fprintf(stderr, "%s: could not write\n", (folder / sound.file).c_str());
            return 1;
        }
    }
    return 0;
}
