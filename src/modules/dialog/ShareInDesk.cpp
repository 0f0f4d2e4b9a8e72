/*
 * Builds the share sheet and wires its taps. The backdrop closes it, and a channel button passes
 * its channel to ShareContent::share with closeSheet as the follow-up, so the sheet asks to close
 * once the QR step has run, whether or not that gave an image.
 */
#include "modules/dialog/ShareInDesk.h"

#include "core/ET.h"
#include "engine/ui/Button.h"
#include "framework/Ko.h"
#include "modules/dialog/DialogNames.h"
#include "modules/dialog/ShareContent.h"
#include "music/MusicPlayer.h"

namespace {

constexpr std::pair<const char*, ShareChannel> kChannels[] = {
    {"btn_wx", ShareChannel::WeChat},  {"btn_oxa", ShareChannel::Host},          {"btn_qq", ShareChannel::QQ},
    {"btn_sina", ShareChannel::Weibo}, {"btn_facebook", ShareChannel::Facebook},
};

void closeSheet() {
    ko::event().dispatchEvent(ET::REMOVE_VIEW_DIALOG, nlohmann::json{{"name", DialogName::share}});
}

} // namespace

std::shared_ptr<ShareInDesk> ShareInDesk::create() {
    auto sheet = std::make_shared<ShareInDesk>();
    sheet->build();
    return sheet;
}

ShareInDesk::ShareInDesk() : DialogPopup(DialogName::share) {}

void ShareInDesk::build() {
    ko::event().dispatchEvent(ET::REMOVE_VIEW_RIGHT_IN_DESK);
    ShareContent::prefetchHead();
    // The event and the prefetch above come first, so they happen even when the layout does not
    // load.
    if (!loadLayout("jsonShareInDesk")) {
        return;
    }
    root()->setTouchEnabled(true);
    root()->addClickEventListener([](eng::ui::Widget*) {
        MusicPlayer::get().playMyEffect("BTN");
        closeSheet();
    });
    for (const auto& [name, channel] : kChannels) {
        if (const auto button = widget<eng::ui::Button>(name)) {
            // The channel is copied into the handler, since the loop's binding ends with each
            // turn.
            button->addClickEventListener([channel = channel](eng::ui::Widget*) {
                MusicPlayer::get().playMyEffect("BTN");
                ShareContent::share(channel, closeSheet);
            });
        }
    }
    popIn();
}
