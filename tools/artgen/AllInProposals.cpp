// The all-in proposals: the pot split and multi-run panels, the consent panels and the insurance
// pool's icon, purchase and panels. Nothing drawn yet.
#include "Art.h"

namespace artgen {

void drawAllInProposals(const std::filesystem::path& /*root*/) {}

} // namespace artgen
