#include "modules/game/components/Dealer.h"

namespace table {

std::shared_ptr<Dealer> Dealer::create() {
    return std::make_shared<Dealer>();
}

} // namespace table
