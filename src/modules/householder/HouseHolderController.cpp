#include "modules/householder/HouseHolderController.h"

#include "core/ET.h"
#include "framework/log/Log.h"

#include <string>

void HouseHolderController::initGlobalEvent() {
    for (int id : {ET::SHOW_HOUSEHOLDER_LAYER, ET::REMOVE_HOUSEHOLDER_LAYER, ET::HOUSEHOLDER_PAUSE_GAME,
                   ET::HOUSEHOLDER_RESUME_GAME, ET::HOUSEHOLDER_SETTINE_DESK_INFO,
                   ET::HOUSEHOLDER_SET_GAME_LEFTTIME}) {
        listen(id, [this, id] {
            if (parent()) {
                logd(std::string("no room owner layers yet: ") + std::string(ET::nameOf(id)), TAG);
            }
        });
    }
}
