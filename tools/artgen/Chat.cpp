// The chat panel: its send and cancel buttons, the mention list and the voice rows' playing frames.
// Nothing drawn yet.
#include "Art.h"

namespace artgen {

void drawChat(const std::filesystem::path& /*root*/) {}

} // namespace artgen
