/*
 * Builds each sound as a flat list of notes whose start times all count from the beginning of the
 * sound. Small helpers make the recurring pieces, such as a chip or a bell, and join() lays them
 * over one another in the table that effects() returns. The caller renders each list with Synth
 * and stores it under the path from effectFile(). The order of noise notes in a list affects the
 * samples, because they draw on one shared random sequence.
 */
#include "Effects.h"

#include <algorithm>
#include <cctype>

namespace sndgen {

namespace {

using N = std::vector<Note>;

// A chip landing on felt: a bright, very short noise tick over a high ping.
N chip(double at, double gain = 0.5) {
    // The values follow the field order of Note: at, dur, f0, f1, wave, gain, decay. An f1 of 0
    // keeps the pitch or cut-off steady.
    return {{at, 0.04, 6000, 0, Wave::Noise, gain, 90}, {at, 0.05, 3200, 2900, Wave::Sine, gain * 0.5, 70}};
}

// Each chip loses 5% of the first one's gain: with 8 chips at 0.4 the last plays at 0.4 * 0.65 =
// 0.26. The factor reaches zero at i = 20 and turns negative after that, so count should stay at
// 20 or below.
N chips(double at, int count, double gap, double gain = 0.5) {
    N out;
    for (int i = 0; i < count; ++i) {
        auto c = chip(at + i * gap, gain * (1 - 0.05 * i));
        out.insert(out.end(), c.begin(), c.end());
    }
    return out;
}

// A card sliding off the deck.
N swish(double at, double gain = 0.5) {
    return {{at, 0.09, 2500, 7000, Wave::Noise, gain, 30}};
}

// A bell-like tone with a fifth above it.
N bell(double at, double f, double dur = 0.35, double gain = 0.4) {
    // The fifth starts at 35% of the main tone's gain and decays faster, so the sound grows purer
    // as it rings.
    return {{at, dur, f, 0, Wave::Sine, gain, 7}, {at, dur, f * 1.5, 0, Wave::Sine, gain * 0.35, 10}};
}

// gap is the distance between note starts, not a pause. With gap 0.08 and dur 0.3, three notes
// start at 0, 0.08 and 0.16, overlap, and end at 0.46 s.
N arpeggio(double at, std::vector<double> freqs, double gap, double dur, Wave wave = Wave::Triangle) {
    N out;
    for (size_t i = 0; i < freqs.size(); ++i) {
        out.push_back({at + static_cast<double>(i) * gap, dur, freqs[i], 0, wave, 0.4, 5});
    }
    return out;
}

// Start times are not shifted, so the parts sound together unless their own times set them apart.
// A part meant to come later needs its offset passed to the helper that makes it.
N join(std::initializer_list<N> parts) {
    N out;
    for (const auto& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

// Pitches in Hz, in equal temperament with A4 at 440.
constexpr double C5 = 523.25, E5 = 659.25, G5 = 783.99, C6 = 1046.5, E6 = 1318.5, G6 = 1568.0;

} // namespace

std::string effectFile(const std::string& name) {
    std::string lower = name;
    // USER_ENTER becomes sound/user_enter.wav. Names that differ only in case would share one
    // file. The lambda takes unsigned char because std::tolower is undefined for negative values.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return "sound/" + lower + ".wav";
}

// The caller copies names unescaped into a JSON index, so they must not contain quotes or
// backslashes. The longest entry, LOB_BG, places its second phrase at 2 s, one gap after the first
// phrase's last start, and ends at 4.1 s.
std::vector<Effect> effects() {
    return {
        {"USER_ENTER", join({bell(0, E5, 0.25), bell(0.12, G5, 0.35)})},
        {"TASK_FINISH", arpeggio(0, {C5, E5, G5}, 0.08, 0.3)},
        {"FOLP", {{0, 0.3, 3000, 600, Wave::Noise, 0.45, 6}}},
        {"ADD_CHIPS", chips(0, 3, 0.06)},
        {"ALLIN", join({chips(0, 7, 0.045, 0.55), {{0, 0.6, 110, 70, Wave::Sine, 0.6, 4}}})},
        {"CHECK", {{0, 0.07, 190, 150, Wave::Sine, 0.7, 40}, {0.13, 0.07, 190, 150, Wave::Sine, 0.7, 40}}},
        {"NOTICE", join({bell(0, 880, 0.3), bell(0.15, 1320, 0.4)})},
        {"OUT", join({bell(0, G5, 0.2), bell(0.12, C5, 0.3)})},
        {"CHIP_TO_POOL", chips(0, 8, 0.03, 0.4)},
        {"CHIP_TO_PLAYRE", join({chips(0, 6, 0.035, 0.45), {{0, 0.3, 400, 800, Wave::Sine, 0.2, 5}}})},
        {"TASK_GOLD",
         {{0, 0.07, 1976, 0, Wave::Square, 0.35, 0}, {0.07, 0.3, 2637, 0, Wave::Square, 0.35, 9}}},
        {"BTN", {{0, 0.05, 1400, 900, Wave::Sine, 0.5, 60}, {0, 0.02, 5000, 0, Wave::Noise, 0.2, 150}}},
        {"G_ALARM",
         {{0, 0.1, 1000, 0, Wave::Square, 0.3, 0},
          {0.2, 0.1, 1000, 0, Wave::Square, 0.3, 0},
          {0.4, 0.1, 1000, 0, Wave::Square, 0.3, 0}}},
        {"FAPAI", swish(0)},
        {"FAPAI3", join({swish(0), swish(0.12), swish(0.24)})},
        {"ADDCHIP", chips(0, 2, 0.05)},
        {"GAME_WIN", arpeggio(0, {C5, E5, G5, C6}, 0.1, 0.45)},
        {"STYLE_CALABASH", arpeggio(0, {C5, E5, G5, C6, G5, C6}, 0.09, 0.4)},
        {"STYLE_FLUSH", arpeggio(0, {E5, G5, C6, E6}, 0.08, 0.45, Wave::Sine)},
        {"STYLE_KINGKONG",
         join({{{0, 0.8, 98, 65, Wave::Sine, 0.6, 3}}, arpeggio(0.1, {C5, G5, C6, G6}, 0.1, 0.5)})},
        {"STYLE_ROYALFLUSH",
         join({arpeggio(0, {C5, E5, G5, C6, E6, G6}, 0.08, 0.5, Wave::Sine), bell(0.5, C6, 0.8, 0.3)})},
        {"phiz_oxv_xihongshi",
         {{0, 0.25, 900, 200, Wave::Noise, 0.7, 12}, {0, 0.15, 160, 80, Wave::Sine, 0.5, 15}}},
        {"phiz_oxv_touji",
         {{0, 0.08, 750, 520, Wave::Square, 0.3, 20},
          {0.12, 0.08, 800, 540, Wave::Square, 0.3, 20},
          {0.26, 0.14, 900, 500, Wave::Square, 0.3, 12}}},
        {"phiz_oxv_daoshui", join({{{0, 0.6, 1800, 900, Wave::Noise, 0.25, 2}},
                                   arpeggio(0.05, {620, 480, 700, 540, 820, 600}, 0.08, 0.06, Wave::Sine)})},
        {"phiz_oxv_ganbei", join({bell(0, 2500, 0.5, 0.3), bell(0.09, 2750, 0.5, 0.25)})},
        {"phiz_oxv_diaoyu", join({chips(0, 5, 0.05, 0.25), {{0.32, 0.2, 320, 110, Wave::Sine, 0.6, 10}}})},
        {"CHIP", chip(0)},
        {"LOB_BG", join({arpeggio(0, {C5, E5, G5, E5}, 0.5, 0.6, Wave::Sine),
                         arpeggio(2, {C5, E5, G5, C6}, 0.5, 0.6, Wave::Sine)})},
    };
}

} // namespace sndgen
