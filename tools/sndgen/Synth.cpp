/*
 * Adds every note into one floating-point buffer, so overlapping voices may pass full scale, and
 * only then scales, fades and converts the mix to 16 bits. The resulting samples go to writeWav(),
 * which puts a 44-byte header in front of them. All numbers in the file pass through put16(),
 * which fixes the byte order whatever the host uses.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <stdexcept>

namespace sndgen {

namespace {

// Low byte first, as WAV requires: 22050 is 0x5622 and is written as 22 56.
void put16(std::ofstream& out, uint16_t v) {
    char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    out.write(b, 2);
}

void put32(std::ofstream& out, uint32_t v) {
    put16(out, static_cast<uint16_t>(v & 0xffff));
    put16(out, static_cast<uint16_t>(v >> 16));
}

} // namespace

std::vector<int16_t> Synth::render(const std::vector<Note>& notes) {
    double end = 0;
    for (const auto& n : notes) {
        end = std::max(end, n.at + n.dur);
    }
    // The extra sample keeps the buffer non-empty, so an empty note list gives a single silent
    // sample.
    std::vector<double> mix(static_cast<size_t>(std::ceil(end * kRate)) + 1, 0.0);
    // Set once per render, not per note, so successive noise notes differ while the same list
    // always gives the same samples.
    uint32_t seed = 0x2545F491u;
    for (const auto& n : notes) {
        const size_t first = static_cast<size_t>(n.at * kRate);
        const size_t count = static_cast<size_t>(n.dur * kRate);
        const double f1 = n.f1 > 0 ? n.f1 : n.f0;
        double phase = 0;
        double low = 0;
        for (size_t i = 0; i < count && first + i < mix.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            const double f = n.f0 + (f1 - n.f0) * (t / n.dur);
            // Phase is accumulated in cycles because the pitch can slide; computing it as f * t
            // would bend the glide wrongly. Wrapping it to 0..1 is what the square and triangle
            // formulas rely on.
            phase += f / kRate;
            phase -= std::floor(phase);
            double v = 0;
            switch (n.wave) {
            case Wave::Sine:
                v = std::sin(2 * std::numbers::pi * phase);
                break;
            case Wave::Square:
                v = phase < 0.5 ? 0.6 : -0.6;
                break;
            case Wave::Triangle:
                v = 4 * std::abs(phase - 0.5) - 1;
                break;
            case Wave::Noise: {
                // The unsigned overflow is intended, as the generator works modulo 2^32. The low 8
                // bits are dropped because they repeat soonest, and the rest maps to -1 up to just
                // below 1.
                seed = seed * 1664525u + 1013904223u;
                const double white = static_cast<double>(seed >> 8) / (1u << 24) * 2 - 1;
                // The share of the gap to the new value that the filter closes per sample: about
                // 0.82 at a 6000 Hz cut-off, 0.16 at 600 Hz.
                const double k = 1 - std::exp(-2 * std::numbers::pi * f / kRate);
                low += k * (white - low);
                v = low * 2;
                break;
            }
            }
            // The 4 ms ramp starts at zero, which prevents a click when a wave begins away from
            // zero.
            const double attack = std::min(1.0, t / 0.004);
            const double level = n.decay > 0 ? std::exp(-n.decay * t) : 1.0;
            mix[first + i] += v * n.gain * attack * level;
        }
    }
    double peak = 0;
    for (double v : mix) {
        peak = std::max(peak, std::abs(v));
    }
    // A peak of 1.5 gives 0.6. Quieter mixes stay as they are, which keeps their relative loudness
    // and avoids dividing by zero on silence.
    const double scale = peak > 0.9 ? 0.9 / peak : 1.0;
    const size_t fade = kRate / 200;
    std::vector<int16_t> out(mix.size());
    for (size_t i = 0; i < mix.size(); ++i) {
        // With fade at 110 samples, the first and last samples are exactly 0.
        double edge =
            std::min({1.0, static_cast<double>(i) / fade, static_cast<double>(mix.size() - 1 - i) / fade});
        out[i] = static_cast<int16_t>(std::lround(std::clamp(mix[i] * scale * edge, -1.0, 1.0) * 32767));
    }
    return out;
}

void Synth::writeWav(const std::filesystem::path& file, const std::vector<int16_t>& samples) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
    const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte chunk header, so it is 36 more header bytes plus the
    // data.
    put32(out, 36 + bytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, kRate);
    put32(out, kRate * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, bytes);
    for (int16_t s : samples) {
        put16(out, static_cast<uint16_t>(s));
    }
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

} // namespace sndgen
