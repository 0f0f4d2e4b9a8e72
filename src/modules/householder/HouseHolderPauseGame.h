// HouseHolderPauseGame: the layer "houseHolderPauseGame", which the room owner controller lists but
// nothing in the client opens: it only loads the layout HouseHolder_PauseGameJson (the banner of a
// paused desk). It takes no touches and reads nothing. Frame-loop thread only.
#pragma once

#include "modules/householder/HouseHolderView.h"

#include <nlohmann/json.hpp>

class HouseHolderPauseGame : public HouseHolderView {
public:
    static constexpr const char* TAG = "HouseHolderPauseGame";

    static std::shared_ptr<HouseHolderPauseGame> create(const nlohmann::json& args);
    HouseHolderPauseGame();
};
