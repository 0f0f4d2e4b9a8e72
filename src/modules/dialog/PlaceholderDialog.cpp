/*
 * Builds the panel shown in place of a popup. The popup's name goes into its label, and a layout
 * that does not load still gives a popup that pops in.
 */
#include "modules/dialog/PlaceholderDialog.h"

#include "engine/ui/Text.h"
#include "res/GameTxt.h"

std::shared_ptr<PlaceholderDialog> PlaceholderDialog::create(const std::string& popupName) {
    auto p = std::make_shared<PlaceholderDialog>(popupName);
    if (p->loadLayout("jsonPlaceholderInDesk")) {
        p->closeOnBackdrop();
        if (const auto label = p->widget<eng::ui::Text>("lbl_name")) {
            label->setString(GameTxt::format("dialog_not_ready", {popupName}));
        }
    }
    p->popIn();
    return p;
}

PlaceholderDialog::PlaceholderDialog(const std::string& popupName) : DialogPopup(popupName) {}
