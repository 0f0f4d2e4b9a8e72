/*
 * Builds a popup that shows either a running recording or a short tip. create goes through reload,
 * which throws the old content away and builds the wanted mode. The volume picture and the counter
 * exist only in recording mode, and the refresh methods take their presence as the sign that there
 * is something to update.
 */
#include "modules/game/components/SpeechToTextPopup.h"

#include "engine/core/Actions.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "res/GameRes.h"

namespace table {

std::shared_ptr<SpeechToTextPopup> SpeechToTextPopup::create(const Options& options) {
    auto popup = std::make_shared<SpeechToTextPopup>();
    popup->setName(TAG);
    popup->reload(options.mode, options.tip);
    return popup;
}

void SpeechToTextPopup::reload(int mode, const std::string& tip) {
    // Any mode other than TIP_MODE is taken as recording.
    mode_ = mode == TIP_MODE ? TIP_MODE : RECORD_MODE;
    // A hide still pending from an earlier tip would otherwise strike the newly built content.
    stopAllActions();
    removeAllChildren();
    volume_.reset();
    counter_.reset();

    const auto bg = eng::Sprite::create(GameRes::path("stt_tip_bg"));
    const auto size = bg->getContentSize();
    setContentSize(size);
    bg->setPosition(size.width / 2, size.height / 2);
    addChild(bg);

    if (mode_ == RECORD_MODE) {
        const auto microphone = eng::Sprite::create(GameRes::path("stt_icon_microphone"));
        microphone->setAnchorPoint({0, 0});
        microphone->setPosition(MICROPHONE_X, MICROPHONE_Y);
        addChild(microphone);
        volume_ = eng::Sprite::create(GameRes::path("stt_volume_level", MAX_VOLUME));
        volume_->setAnchorPoint({0, 0});
        volume_->setPosition(MICROPHONE_X + microphone->getContentSize().width + VOLUME_GAP, MICROPHONE_Y);
        addChild(volume_);
        // The map starts at "." and follows character codes, so "/" takes the second cell and "0"
        // the third.
        counter_ =
            eng::Label::createWithCharMap(GameRes::path("stt_numbers"), DIGIT_WIDTH, DIGIT_HEIGHT, '.');
        counter_->setAnchorPoint({0.5f, 0});
        counter_->setPosition(size.width / 2 + COUNTER_SHIFT, COUNTER_Y);
        addChild(counter_);
        refreshTime(0);
        // Recording mode sets no timer: the popup stays until hide() is called.
        return;
    }
    const auto icon = eng::Sprite::create(GameRes::path("stt_icon_tip"));
    icon->setAnchorPoint({0.5f, 0});
    icon->setPosition(size.width / 2, TIP_ICON_Y);
    addChild(icon);
    const auto label = eng::Sprite::create(tip.empty() ? GameRes::path("stt_lbl_max_time") : tip);
    label->setPosition(size.width / 2, TIP_Y);
    addChild(label);
    // reload does not make the node visible again, so after this hide a show() is needed before
    // the popup is seen.
    runAction(eng::Sequence::create(eng::DelayTime::create(TIP_TIME), eng::Hide::create()));
}

void SpeechToTextPopup::refreshVolume(int level) {
    if (volume_ && level >= 0 && level <= MAX_VOLUME) {
        volume_->setTexture(GameRes::path("stt_volume_level", level));
    }
}

void SpeechToTextPopup::refreshTime(int seconds) {
    if (counter_) {
        counter_->setString(std::to_string(seconds) + ".");
    }
}

void SpeechToTextPopup::show() {
    setVisible(true);
}

void SpeechToTextPopup::hide() {
    if (mode_ == RECORD_MODE) {
        stopAllActions();
        setVisible(false);
    }
}

} // namespace table
