// GlobalInfo: `Cache.GlobalInfo`, the run-wide record-mode flag: while it is set the table view's
// side button opens the hand records instead of the quick menu. Frame-loop thread.
#pragma once

class GlobalInfo {
public:
    static constexpr const char* TAG = "GlobalInfo";

    bool getGameReBackFlag() const { return GAME_REBACK_FLAG; }
    void setGameReBackFlag(bool value) { GAME_REBACK_FLAG = value; }

private:
    bool GAME_REBACK_FLAG = false;
};
