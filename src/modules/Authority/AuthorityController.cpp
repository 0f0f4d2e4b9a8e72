/*
 * Turns four bus events into two nodes on the table view, a countdown banner and a refusal image.
 * create builds the controller, lets it adopt nodes already on the view, and then stores it as the
 * newest. Showing and hiding go through weak references that count as empty once a node has left
 * the tree, so a node that removed itself needs no report. The banner is the exception: when its
 * count ends it calls bannerExpired.
 */
#include "modules/Authority/AuthorityController.h"

#include "modules/Authority/DialogAuthority.h"
#include "modules/game/GameView.h"

#include "core/ET.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/render/Sprite.h"
#include "framework/event/Payload.h"
#include "framework/log/Log.h"
#include "res/GameRes.h"

namespace {

// The newest controller: the one the bus's handlers belong to.
std::shared_ptr<AuthorityController>& newest() {
    static std::shared_ptr<AuthorityController> c;
    return c;
}

// A node still on the screen, or nothing.
template <class N> std::shared_ptr<N> onScreen(const std::weak_ptr<N>& weak) {
    // Locking alone is not enough: a removed node can still be held elsewhere, so it must also
    // have a parent and not be cleaned up.
    auto n = weak.lock();
    return n && n->getParent() && !n->isCleanedUp() ? n : nullptr;
}

} // namespace

std::shared_ptr<AuthorityController> AuthorityController::create(const std::shared_ptr<eng::Node>& node) {
    auto c = Controller::make<AuthorityController>(node);
    // Runs after construction because it may call shared_from_this, which needs a shared_ptr that
    // already owns the object.
    c->takeOver();
    // Replacing the stored pointer may destroy the previous controller; an adopted banner already
    // has its new owner by then.
    newest() = c;
    return c;
}

AuthorityController::AuthorityController(const std::shared_ptr<eng::Node>& node)
    : node_(node), winSize_(eng::Director::getInstance()->getWinSize()) {}

void AuthorityController::initGlobalEvent() {
    listen(ET::SHOW_AUTHORITY_REQUEST_DIALOG, [this](const std::any& p) {
        const auto table = payload::table(p);
        const auto timer = table.is_object() ? payload::integer(table.value("timer", nlohmann::json()))
                                             : std::optional<long long>();
        // The clamp comes before the narrowing to int: 100000 becomes 86400 and -50 becomes -1. A
        // payload that is not a table counts as 0, which makes the new banner expire at once.
        showRequestDialog(static_cast<int>(std::clamp<long long>(timer.value_or(0), -1, 24 * 3600)));
    });
    listen(ET::HIDE_AUTHORITY_REQUEST_DIALOG, [this] { hideRequestDialog(); });
    listen(ET::SHOW_AUTHORITY_REFUSE_DIALOG, [this] { showRefuseDialog(); });
    listen(ET::HIDE_AUTHORITY_REFUSE_DIALOG, [this] { hideRefuseDialog(); });
}

void AuthorityController::takeOver() {
    const auto view = node();
    if (!view) {
        return;
    }
    if (const auto banner =
            std::dynamic_pointer_cast<DialogAuthority>(view->getChildByName(DialogAuthority::NODE_NAME))) {
        requstDialog_ = banner;
        // Without this the adopted banner would still report its expiry to the earlier controller.
        banner->setOwner(std::static_pointer_cast<AuthorityController>(shared_from_this()));
    }
    if (const auto image = view->getChildByName(REFUSE_NAME)) {
        imgAuthorityRefuse_ = image;
    }
}

std::shared_ptr<DialogAuthority> AuthorityController::requestDialog() const {
    return onScreen(requstDialog_);
}

std::shared_ptr<eng::Node> AuthorityController::refuseImage() const {
    return onScreen(imgAuthorityRefuse_);
}

void AuthorityController::showRequestDialog(int timer) {
    hideRequestDialog();
    const auto view = node();
    if (!view) {
        return;
    }
    auto banner = DialogAuthority::create();
    banner->setOwner(std::static_pointer_cast<AuthorityController>(shared_from_this()));
    requstDialog_ = banner;
    // The banner must be on the view before initWithData: with a timer of 0 it expires inside that
    // call, and removal does nothing for a node without a parent.
    view->addChild(banner, GameView::AUTHORITY_ZORDER);
    banner->initWithData(timer);
}

void AuthorityController::hideRequestDialog() {
    if (const auto banner = requestDialog()) {
        banner->remove();
    }
    requstDialog_.reset();
}

void AuthorityController::bannerExpired(DialogAuthority& banner) {
    // A banner that has since been replaced must not clear the reference to its successor, but it
    // is still removed below.
    if (requestDialog().get() == &banner) {
        requstDialog_.reset();
    }
    banner.remove();
}

void AuthorityController::showRefuseDialog() {
    const auto view = node();
    if (!view || refuseImage()) {
        return;
    }
    auto image = eng::Sprite::create(GameRes::path("gameAuthorityRefuse"));
    image->setName(REFUSE_NAME);
    // The height is scaled from a 1334-point screen, so a 667-point window halves it.
    image->setPosition(winSize_.width / 2, GameView::AUTHORITY_REFUSE_HEIGHT * winSize_.height / 1334.f);
    image->setScale(0);
    view->addChild(image, GameView::AUTHORITY_REFUSE_ORDER);
    // RemoveSelf takes the image off the view after 2.4 s; refuseImage then returns nothing, and
    // the next show event is accepted.
    image->runAction(eng::Sequence::create(eng::ScaleTo::create(REFUSE_GROW, 1.f),
                                           eng::DelayTime::create(REFUSE_HOLD),
                                           eng::FadeOut::create(REFUSE_FADE), eng::RemoveSelf::create()));
    imgAuthorityRefuse_ = image;
}

void AuthorityController::hideRefuseDialog() {
    if (const auto image = refuseImage()) {
        image->removeFromParent(true);
    }
    imgAuthorityRefuse_.reset();
}
