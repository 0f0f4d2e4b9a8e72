// VoiceClip: the voice message the local server's bots send (texas-server --bot-chat) and the
// player card's voice introductions play: an AMR-NB file (the format the phones record) of a few
// seconds. The desktop build plays no voice, so the clip carries no speech: its frames are the
// codec's "no data" frames, a valid clip of silence of the stated length. Same bytes on every build.
#pragma once

#include <filesystem>

namespace sndgen {

// "voice/bot_hello.amr" below `root`, as the server's settings name it, `seconds` long.
void writeVoiceClip(const std::filesystem::path& root, int seconds);

} // namespace sndgen
