#include "modules/game/components/SpecialStyle.h"

#include "modules/game/components/Card.h"

namespace table {

const std::map<std::string, std::string>& SpecialStyle::_SPECIAL_STYLE() {
    static const std::map<std::string, std::string> words;
    return words;
}

void SpecialStyle::showSpecialStyle(int, const std::map<std::string, std::shared_ptr<Card>>&,
                                    const std::shared_ptr<eng::Node>&, bool, int) {}

} // namespace table
