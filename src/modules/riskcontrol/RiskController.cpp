#include "modules/riskcontrol/RiskController.h"

#include "core/ET.h"
#include "framework/log/Log.h"

#include <string>

void RiskController::initGlobalEvent() {
    for (int id : {ET::SHOW_RISKCONTROLE_LAYER, ET::REMOVE_RISKCONTROLE_LAYER,
                   ET::BEGIN_RISKCONTROLE_COUNTDOWN, ET::END_RISKCONTROLE_COUNTDOWN,
                   ET::PAUSE_RISKCONTROLE_ACTION, ET::RESUE_RISKCONTROLE_ACTION, ET::REFUSE_PROTOCOL_ACTION,
                   ET::SHOW_REALACTION_BY_TIME, ET::RISK_ADD_DELAY_TIME, ET::RISK_RESET_DATA_TIME}) {
        listen(id, [this, id] {
            if (parent()) {
                logd(std::string("no all-in panels yet: ") + std::string(ET::nameOf(id)), TAG);
            }
        });
    }
}
