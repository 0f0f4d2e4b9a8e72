#include "VoiceClip.h"

#include <fstream>
#include <stdexcept>
#include <string>

namespace sndgen {

namespace {
constexpr const char* kMagic = "#!AMR\n";
constexpr int kFramesPerSecond = 50; // 20 ms frames
// Frame header of a frame without speech: type 15 (no data), quality bit set, no payload.
constexpr char kNoDataFrame = 0x7c;
} // namespace

void writeVoiceClip(const std::filesystem::path& root, int seconds) {
    const auto file = root / "voice" / "bot_hello.amr";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << kMagic << std::string(static_cast<std::size_t>(seconds * kFramesPerSecond), kNoDataFrame);
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

} // namespace sndgen
