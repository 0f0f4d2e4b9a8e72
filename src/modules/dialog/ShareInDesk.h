// ShareInDesk: the share sheet, popup "share" of the popup registry (layout GameRes.jsonShareInDesk),
// opened by OPEN_VIEW_DIALOG {"share"} (the quick menu) with no data. Its opening closes the quick
// menu (REMOVE_VIEW_RIGHT_IN_DESK) and starts fetching the own portrait for the card; it pops in
// from 0.6. One button per channel (btn_wx 1, btn_oxa 2, btn_qq 3, btn_sina 4, btn_facebook 5): a tap
// plays "BTN" and starts that channel's share (ShareContent::share), at whose first step the sheet
// asks for its own close through REMOVE_VIEW_DIALOG {"share"}, never by removing a node; the share
// goes on without it. A tap on the backdrop closes it with "BTN". Every channel works on every desk:
// the owner and group rules sit on the quick menu's button. Frame-loop thread only.
#pragma once

#include "modules/dialog/DialogPopup.h"

class ShareInDesk : public DialogPopup {
public:
    static constexpr const char* TAG = "ShareInDesk";

    static std::shared_ptr<ShareInDesk> create();
    ShareInDesk();

private:
    void build();
};
