// sndgen OUTDIR: synthesises every named sound effect into OUTDIR/sound/ and writes
// OUTDIR/sound_index.json, the effect name -> file table, and the bots' voice clip
// OUTDIR/voice/bot_hello.amr. Exit status 0 on success, 1 on failure.
#include "Effects.h"
#include "Synth.h"
#include "VoiceClip.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>

namespace {
// As long as the server's settings say the bots' clip lasts.
constexpr int kBotClipSeconds = 2;
} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sndgen OUTDIR\n");
        return 1;
    }
    try {
        const std::filesystem::path root = argv[1];
        std::string index = "{\n";
        const auto all = sndgen::effects();
        for (size_t i = 0; i < all.size(); ++i) {
            const std::string file = sndgen::effectFile(all[i].name);
            sndgen::Synth::writeWav(root / file, sndgen::Synth::render(all[i].notes));
            index += "  \"" + all[i].name + "\": \"" + file + "\"" + (i + 1 < all.size() ? ",\n" : "\n");
        }
        index += "}\n";
        std::ofstream(root / "sound_index.json") << index;
        sndgen::writeVoiceClip(root, kBotClipSeconds);
        std::printf("sndgen: %zu sounds in %s\n", all.size(), (root / "sound").c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sndgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
