// PlaceholderDialog: what the registry opens for a popup name whose module is not in the client yet
// (the player card "gamer" and the share sheet "share" until their modules install a factory): a
// small panel (layout GameRes.jsonPlaceholderInDesk) that names the popup, closed by a tap on its
// backdrop. It takes whatever data it is given and keeps none of it. Pops in. Frame-loop thread only.
#pragma once

#include "modules/dialog/DialogPopup.h"

class PlaceholderDialog : public DialogPopup {
public:
    static constexpr const char* TAG = "PlaceholderDialog";

    static std::shared_ptr<PlaceholderDialog> create(const std::string& popupName);
    explicit PlaceholderDialog(const std::string& popupName);
};
