// The player card, the share card and sheet, the thrown emoticons (their flying pictures and small
// icons) and the invite panel. Nothing drawn yet.
#include "Art.h"

namespace artgen {

void drawPlayerCard(const std::filesystem::path& /*root*/) {}

} // namespace artgen
