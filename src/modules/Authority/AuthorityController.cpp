#include "modules/Authority/AuthorityController.h"

#include "core/ET.h"
#include "framework/log/Log.h"

#include <string>

void AuthorityController::initGlobalEvent() {
    for (int id : {ET::SHOW_AUTHORITY_REQUEST_DIALOG, ET::HIDE_AUTHORITY_REQUEST_DIALOG,
                   ET::SHOW_AUTHORITY_REFUSE_DIALOG, ET::HIDE_AUTHORITY_REFUSE_DIALOG}) {
        listen(id, [this, id] {
            if (node()) {
                logd(std::string("no authorization prompts yet: ") + std::string(ET::nameOf(id)), TAG);
            }
        });
    }
}
