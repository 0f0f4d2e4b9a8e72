/*
 * Fills an invitation card from the desk model and the caches, draws it off screen to a file and
 * hands that file to the host. The constructor loads the layout and fills it at once, so a card
 * shows the desk as it was when the card was made. render() then adds the QR image and draws
 * pan_bg; it gives "" when there is no card node, which is also the state after remove(). share()
 * ties these steps together in two delayed calls, and prefetchHead() raises the chance that the
 * own portrait is on disk by then.
 */
#include "modules/dialog/ShareContent.h"

#include "cache/Cache.h"
#include "cache/Config.h"
#include "cache/Desk.h"
#include "cache/User.h"
#include "common/Display.h"
#include "common/Downloader.h"
#include "common/Util.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/services/FileUtils.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"
#include "framework/Ko.h"
#include "framework/log/Log.h"
#include "modules/game/DeskModel.h"
#include "platform/Platform.h"
#include "res/GameRes.h"

#include <cmath>

namespace {

// A null root, or one that is not a widget, gives null, so callers need only check the result.
std::shared_ptr<eng::ui::Widget> part(const std::shared_ptr<eng::Node>& root, const std::string& name) {
    const auto w = std::dynamic_pointer_cast<eng::ui::Widget>(root);
    return w ? eng::ui::Widget::seekByName(w, name, false) : nullptr;
}

void setText(const std::shared_ptr<eng::Node>& root, const char* name, const std::string& text) {
    if (const auto label = std::dynamic_pointer_cast<eng::ui::Text>(part(root, name))) {
        label->setString(text);
    }
}

// The own portrait's file in the image cache, when it has been fetched.
std::string cachedHead() {
    const auto& user = Cache::instance().user;
    const std::string portrait = user ? user->getText("portrait") : std::string();
    if (portrait.empty()) {
        return {};
    }
    // The path alone proves nothing: the file must exist too, else the caller falls back to the
    // default head.
    const std::string path = Util::getHeadCachePath(portrait, true);
    return !path.empty() && eng::FileUtils::getInstance().isFileExist(path) ? path : std::string();
}

} // namespace

ShareContent::ShareContent() {
    layout_ = eng::ui::LayoutLoader::load(GameRes::path("jsonShareContent"));
    if (!layout_) {
        loge("the share card's layout did not load", TAG);
        return;
    }
    card_ = part(layout_, "pan_bg");
    fill();
}

void ShareContent::fill() {
    const Desk& d = deskModel();
    const auto& info = d.getCustomizeInfo();
    setText(layout_, "lbl_desk_name", info.name.value_or(""));
    setText(layout_, "lbl_time", Util::formatRemainTime(static_cast<double>(info.last_time.value_or(0))));
    std::string blinds;
    // blinds stays empty when the config or the desk's room is not known, and the label is then
    // blanked.
    if (const auto& config = Cache::instance().Config) {
        if (const RoomInfo* room = config->getRoom(d.roomid.value_or(0))) {
            blinds = Util::getFormatString(static_cast<double>(room->small_blind.value_or(0))) + "/" +
                     Util::getFormatString(static_cast<double>(room->big_blind.value_or(0)));
        }
    }
    setText(layout_, "lbl_blind", blinds);
    const std::string code = d.invite_code.value_or("");
    setText(layout_, "lbl_invite_code", code.empty() ? NO_INVITE_CODE : code);

    const auto ring = part(layout_, "img_head_bg");
    if (!ring) {
        return;
    }
    const auto& user = Cache::instance().user;
    const int sex = user ? static_cast<int>(user->getInt("sex").value_or(0)) : 0;
    std::string image;
    if (const std::string cached = cachedHead(); !cached.empty()) {
        // circleImage gives a texture name. A name the texture cache does not hold is cleared, so
        // the default icon below is used instead of a sprite without a picture.
        image = Display::circleImage(cached);
        if (!image.empty() && !eng::TextureCache::getInstance().hasImage(image)) {
            image.clear();
        }
    }
    if (image.empty()) {
        image = GameRes::path(sex == 1 ? "default_girl_icon" : "default_man_icon");
    }
    auto head = eng::Sprite::create(image);
    const float w = head->getContentSize().width;
    // Scales by width to 105 points, so a picture 210 wide gets 0.5. The check avoids a division
    // by zero.
    if (w > 0) {
        head->setScale(HEAD_WIDTH / w);
    }
    const eng::Size size = ring->getContentSize();
    head->setPosition(size.width / 2, size.height / 2);
    ring->addChild(head, 0, Util::HEAD_TAG);
}

std::string ShareContent::render(const std::string& fileName, const std::optional<std::string>& qrImage) {
    if (!card_) {
        return {};
    }
    if (const auto qr = std::dynamic_pointer_cast<eng::ui::ImageView>(part(layout_, "image_download"));
        qr && qrImage) {
        // The box is measured before the new texture is loaded, because the size is read again
        // afterwards as the picture's own. A box 200 wide and a picture 400 wide give a scale of
        // 0.5.
        const eng::Size box = qr->getContentSize();
        qr->loadTexture(*qrImage);
        qr->setVisible(true);
        // The host's picture, whatever its size, fills the layout's box.
        const eng::Size own = qr->getContentSize();
        if (own.width > 0 && own.height > 0 && box.width > 0 && box.height > 0) {
            qr->setScale(box.width / own.width, box.height / own.height);
        }
    }
    const eng::Size size = card_->getContentSize();
    // The target has the size of the card at DRAW_SCALE, rounded to whole pixels: 750 by 601
    // becomes 375 by 301.
    const int w = static_cast<int>(std::lround(size.width * DRAW_SCALE));
    const int h = static_cast<int>(std::lround(size.height * DRAW_SCALE));
    auto target = eng::RenderTexture::create(w, h);
    if (!target) {
        return {};
    }
    // The card's place in the layout is saved, since drawing needs its lower left corner at the
    // target's origin and its scale equal to the target's. All three values are put back after the
    // draw, so a second render starts from the same layout.
    const eng::Vec2 position = card_->getPosition();
    const eng::Vec2 anchor = card_->getAnchorPoint();
    const float scale = card_->getScaleX();
    card_->setAnchorPoint({0, 0});
    card_->setPosition(0, 0);
    card_->setScale(DRAW_SCALE);
    // The ground is opaque, as a JPEG holds no transparency.
    target->clear({0, 0, 0, 255});
    target->render(*card_);
    card_->setAnchorPoint(anchor);
    card_->setPosition(position);
    card_->setScale(scale);
    const std::string path = eng::FileUtils::getInstance().getWritablePath() + fileName;
    return target->saveToFile(path) ? path : std::string();
}

void ShareContent::remove() {
    card_.reset();
    layout_.reset();
}

void ShareContent::share(ShareChannel channel, std::function<void()> then) {
    // The invite code is read when the delayed step runs, not at the tap. `then` is moved into the
    // step, so the caller may be gone by that time.
    Util::delayRun(STEP_DELAY, [channel, then = std::move(then)] {
        const std::string code = deskModel().invite_code.value_or("");
        const auto& platform = ko::get().platform;
        // Without an invite code there is nothing to scan: no QR image is asked for.
        const auto qr = !code.empty() && platform ? platform->produceQRCode(code) : std::nullopt;
        if (qr) {
            ShareContent card;
            const std::string path = card.render(FILE_NAME, qr);
            card.remove();
            if (!path.empty()) {
                // Only the path and the channel are carried over, as the card is already released.
                // The platform is looked up again when this second step runs.
                Util::delayRun(STEP_DELAY, [path, channel] {
                    if (const auto& p = ko::get().platform) {
                        p->shareOxa(path, static_cast<int>(channel));
                    }
                });
            }
        }
        if (then) {
            then();
        }
    });
}

void ShareContent::prefetchHead() {
    const auto& user = Cache::instance().user;
    const std::string portrait = user ? user->getText("portrait") : std::string();
    const auto& downloader = ko::get().downloader;
    // Nothing here waits for the download: a later card finds the file through cachedHead(), or
    // draws the default head.
    if (portrait.empty() || !downloader || !cachedHead().empty()) {
        return;
    }
    downloader->execute(portrait, Util::DOWNLOAD_TIMEOUT, {});
}
