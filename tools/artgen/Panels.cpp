// The side panels of the table: the desk statistics, the hand records, the quick menu, the
// hand-ranking chart, the speech recognizer's popup and the straddle toggle. Nothing drawn yet.
#include "Art.h"

namespace artgen {

void drawPanels(const std::filesystem::path& /*root*/) {}

} // namespace artgen
