// The room owner's layers: the desk information and its controls, the owner's desk settings (the
// buy-in range scale, the extra-time offers, the approval switches). Nothing drawn yet.
#include "Art.h"

namespace artgen {

void drawOwner(const std::filesystem::path& /*root*/) {}

} // namespace artgen
