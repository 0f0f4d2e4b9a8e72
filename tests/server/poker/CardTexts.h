// Cards for the poker tests: a list of card values from texts such as "As Kd 7c".
#pragma once

#include "server/poker/CardValue.h"

#include <sstream>
#include <string>
#include <vector>

namespace srv::test {

inline std::vector<int> cards(const std::string& text) {
    std::istringstream in(text);
    std::vector<int> out;
    for (std::string c; in >> c;) {
        out.push_back(cardFromText(c));
    }
    return out;
}

} // namespace srv::test
