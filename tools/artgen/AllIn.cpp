// The all-in panels: the choice of ways, the insurance purchase (the marked out, the odds table's
// background), the notices and the rules. Nothing drawn yet.
#include "Art.h"

namespace artgen {

void drawAllIn(const std::filesystem::path& /*root*/) {}

} // namespace artgen
