// Util: the loading tips.
#include "common/Util.h"

#include "framework/Ko.h"
#include "res/GameTxt.h"

#include <random>

std::string Util::loadingTip() {
    const auto tips = GameTxt::list("gameLoaddingTips001");
    // An empty list must leave here, because size() - 1 below would wrap round to the largest
    // size_t.
    if (tips.empty()) {
        return "";
    }
    // Both ends of the distribution are included, hence the - 1: three tips give an index of 0, 1
    // or 2.
    std::uniform_int_distribution<size_t> pick(0, tips.size() - 1);
    return tips[pick(ko::random())];
}
