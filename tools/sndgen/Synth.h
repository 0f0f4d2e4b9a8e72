// Synth: renders a sound from a list of notes into 16-bit mono PCM and writes it as a WAV file.
// A note is one voice (sine, square, triangle, or noise through a one-pole low-pass) with a sliding
// pitch and an envelope of a short attack and an exponential decay. Noise comes from a fixed-seed
// generator, so every build writes the same bytes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace sndgen {

constexpr int kRate = 22050;

enum class Wave { Sine, Square, Triangle, Noise };

struct Note {
    double at = 0;    // start, seconds
    double dur = 0.1; // length, seconds
    double f0 = 440;  // pitch at the start (Hz); for noise, the low-pass cut-off
    double f1 = 0;    // pitch at the end; 0 keeps f0
    Wave wave = Wave::Sine;
    double gain = 0.5;
    double decay = 8; // exponential decay rate (1/s); 0 holds the level to the end
};

class Synth {
public:
    static constexpr const char* TAG = "Synth";

    // The notes mixed, normalised to a peak of 0.9 when louder, with a 5 ms fade at both ends.
    static std::vector<int16_t> render(const std::vector<Note>& notes);
    static void writeWav(const std::filesystem::path& file, const std::vector<int16_t>& samples);
};

} // namespace sndgen
