/*
 * Draws the overlay's toasts, spinners, full-screen wait, new-player guide and coin rain as
 * children of one screen-sized node. Toast texts queue in toastTxtT, while the layers on screen
 * are tracked weakly in toastLabelT; a toast that has faded in takes its text off the queue and
 * brings in the next one. The waits and the guide are found by child tag, which also prevents a
 * second copy. A per-frame check hides and freezes the toasts while something covers them.
 */
#include "modules/global/GlobalView.h"

#include "common/Display.h"
#include "common/SK.h"
#include "common/Util.h"
#include "core/LayerManager.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/services/UserDefault.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Widget.h"
#include "framework/log/Log.h"
#include "modules/global/Coin.h"
#include "modules/global/GuideView.h"
#include "res/GameRes.h"
#include "res/GameTxt.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kToastMove = 0.4f;
constexpr float kToastFadeIn = 0.5f;
constexpr float kLeftCardFontSize = 28;

// Accepts [x, y] or an object with x and y, both numeric. Anything else, such as an array of three
// numbers, yields nothing, and the caller's default position applies.
std::optional<eng::Vec2> readPos(const nlohmann::json& pos) {
    if (pos.is_array() && pos.size() == 2 && pos[0].is_number() && pos[1].is_number()) {
        return eng::Vec2(pos[0].get<float>(), pos[1].get<float>());
    }
    if (pos.is_object() && pos.contains("x") && pos.contains("y") && pos["x"].is_number() &&
        pos["y"].is_number()) {
        return eng::Vec2(pos["x"].get<float>(), pos["y"].get<float>());
    }
    return std::nullopt;
}

// The start of the character holding byte `n` of the text (n itself when it starts one).
size_t characterStart(const std::string& text, size_t n) {
    // In UTF-8 the bytes after a character's first have the form 10xxxxxx, which the mask turns
    // into 0x80. Stepping back over them ends at the first byte: for a character in bytes 6 to 8,
    // an n of 8 gives 6. An n at or past the end comes back unchanged.
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) {
        --n;
    }
    return n;
}

std::shared_ptr<eng::Label> toastLabel(const std::string& text, float size, const eng::Color3B& colour) {
    auto label = eng::Label::createWithTTF(text, GameRes::path("font1"), size);
    label->setColor(colour);
    return label;
}

} // namespace

GlobalView::GlobalView() {
    setName(TAG);
    winSize = eng::Director::getInstance()->getWinSize();
    setContentSize(winSize);
    // The view owns the entry: it stops with the view.
    scheduleUpdate([this](float) { holdToasts(); }, HOLD_KEY);
}

std::shared_ptr<eng::Node> GlobalView::getRoot() {
    return LayerManager::get().Global;
}

// --- toasts ---

std::string GlobalView::breakToastText(const std::string& text, float width, int fontSize) {
    // The byte budget of a line. At font size 25 a byte is reckoned as 52 / 4 = 13 points, so a
    // width of 530 gives floor(520 / 13) + 5 = 45.
    const long limit0 = static_cast<long>(std::floor((width - 10) / (52.0 * fontSize / 25 / 4))) + 5;
    // The minimum of 1 matters: a negative budget would turn into a huge size_t, and 0 would keep
    // the cutting loop at the end from ever advancing.
    const size_t L = static_cast<size_t>(std::max(1L, limit0));
    // An overrun of one or two bytes is tolerated: with a budget of 45, a text of 47 bytes stays
    // whole.
    if (text.size() <= L + 2) {
        return text;
    }
    size_t limit = L;
    std::optional<size_t> last; // 1-based position of the last blank within the limit
    std::vector<size_t> breaks;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != ' ') {
            continue;
        }
        const size_t pos = i + 1;
        // A blank past the limit sets a break at the last blank noted before it and doubles the
        // limit. With L = 10 and blanks at positions 6, 9 and 14, the 14 causes a break at 9 and
        // the limit becomes 20. The blank that crosses the limit is not itself noted in last.
        if (pos > limit) {
            limit *= 2;
            // A second blank beyond the doubled limit would break at the same blank again: an empty
            // line.
            if (last && (breaks.empty() || breaks.back() != *last)) {
                breaks.push_back(*last);
            }
        } else {
            last = pos;
        }
    }
    if (!breaks.empty()) {
        std::string out;
        size_t from = 0;
        for (const size_t pos : breaks) {
            // Positions are 1-based, so pos - 1 is the index of the blank. The line ends before it
            // and the next one starts with it, so no byte of the text is lost.
            out += text.substr(from, pos - 1 - from) + "\n";
            from = pos - 1;
        }
        return out + text.substr(from);
    }
    // No break was collected, yet a blank was noted: the text gets a single break there, and what
    // follows is not split further.
    if (last) {
        return text.substr(0, *last - 1) + "\n" + text.substr(*last - 1);
    }
    // No blank to break at (Chinese text): lines of at most L bytes, each ending between characters.
    std::string out;
    size_t from = 0;
    while (text.size() - from > L) {
        // With L = 10 and three-byte characters, byte 10 lies inside the fourth character, so the
        // first line is cut at 9.
        size_t cut = characterStart(text, from + L);
        if (cut <= from) {
            cut = from + L; // a character longer than the limit: cut through it rather than loop
        }
        out += text.substr(from, cut - from) + "\n";
        from = cut;
    }
    return out + text.substr(from);
}

void GlobalView::showToast(const nlohmann::json& options) {
    if (!options.is_object() || !options.contains("txt") || !options["txt"].is_string()) {
        return;
    }
    const std::string txt = options["txt"].get<std::string>();
    if (Util::stringTrim(txt).empty()) {
        return;
    }
    // A repeat is dropped just while its twin is still queued, which lasts until the twin has
    // faded in. After that the same text is accepted again, even if the first is still on screen.
    if (std::find(toastTxtT.begin(), toastTxtT.end(), txt) != toastTxtT.end()) {
        return;
    }
    toastTxtT.push_back(txt);
    // A queue that was not empty means that a toast is still coming in; its callback will fetch
    // this text. Starting a second one here would show the front text twice.
    if (toastTxtT.size() > 1) {
        return;
    }
    bringInToast(options);
}

// Expired entries are skipped, not erased. The strong pointers returned keep the layers alive
// while a caller removes them from the view.
std::vector<std::shared_ptr<eng::Node>> GlobalView::shownToasts() const {
    std::vector<std::shared_ptr<eng::Node>> out;
    for (const auto& weak : toastLabelT) {
        if (auto layer = weak.lock()) {
            out.push_back(std::move(layer));
        }
    }
    return out;
}

void GlobalView::bringInToast(const nlohmann::json& options) {
    // Ends the chain: the callback after a fade-in calls this even when no text is waiting.
    if (toastTxtT.empty()) {
        return;
    }
    const bool changebg = options.value("changebg", false) == true;
    auto bg = eng::Sprite::create(GameRes::path(changebg ? "toast_bg2" : "toast_bg"));
    const eng::Size image = bg->getContentSize();

    // Each toast on screen moves up by the height of its own background image (its layer's size) and
    // fades out on the way, its own fade-out dropped: the band above the toast point is the pot
    // label's, so a pushed toast leaves rather than rest over it.
    std::weak_ptr<GlobalView> weakView = std::static_pointer_cast<GlobalView>(shared_from_this());
    const auto shown = shownToasts();
    for (const auto& layer : shown) {
        std::weak_ptr<eng::Node> weakOld = layer;
        // The layers found here have finished fading in, because the next toast is not brought in
        // before that. Their queue step has therefore run already, and stopping their actions
        // cannot strand a waiting text.
        layer->stopAllActions();
        layer->runAction(eng::Sequence::create(
            eng::Spawn::create(eng::MoveBy::create(kToastMove, eng::Vec2(0, layer->getContentSize().height)),
                               eng::FadeOut::create(kToastMove)),
            eng::CallFunc::create([weakView, weakOld] {
                const auto self = weakView.lock();
                const auto l = weakOld.lock();
                if (self && l) {
                    self->dropToast(l);
                }
            })));
    }
    const std::string txt = toastTxtT.front();
    // The new toast stays transparent until the pushed ones have finished their move, and starts
    // at once when there are none.
    const float wait = shown.empty() ? 0.f : kToastMove;
    // The option sets the length of the fade-out, which begins right after the fade-in; there is
    // no hold at full opacity. A time of 2 fades over two seconds, and a negative one counts as 0.
    double fadeOut = TOAST_TIME;
    if (const auto it = options.find("time"); it != options.end() && it->is_number()) {
        fadeOut = std::max(0.0, it->get<double>());
    }

    auto layer = eng::Node::create();
    layer->setName(TOAST_NAME);
    layer->setContentSize(image);
    auto label = toastLabel(breakToastText(txt, image.width, TOAST_FONT_SIZE), TOAST_FONT_SIZE,
                            eng::Color3B(255, 255, 255));
    label->setPosition(image.width / 2, image.height / 2);
    // The break rule reckons in bytes, and our font draws its longest one-line texts (up to 43 bytes)
    // wider than the background: such a line is drawn smaller so that it stays inside it.
    const float room = image.width - 2 * TOAST_SIDE_MARGIN;
    // A label 500 wide in a room of 400 is scaled to 0.8.
    if (room > 0 && label->getContentSize().width > room) {
        label->setScale(room / label->getContentSize().width);
    }
    // Stretches the background to the label's drawn height plus 40: a label 60 high on an image 80
    // high gives 100 / 80 = 1.25. It must come after the label's scaling, which changes that
    // height. The test avoids a division by zero.
    if (image.height > 0) {
        bg->setScaleY((label->getContentSize().height * label->getScaleY() + 40) / image.height);
    }
    bg->setPosition(image.width / 2, image.height / 2);
    layer->addChild(bg);
    layer->addChild(label);
    const auto pos = options.contains("pos") ? readPos(options["pos"]) : std::nullopt;
    layer->setPosition(pos.value_or(
        eng::Vec2(winSize.width / 2 - image.width / 2, winSize.height / 2 + TOAST_ABOVE_CENTRE)));
    layer->setCascadeOpacityEnabled(true);
    layer->setOpacity(0);

    std::weak_ptr<eng::Node> weakLayer = layer;
    // The queue moves on when the fade-in ends, not when the toast goes. If B waits behind A, B is
    // brought in as soon as A has faded in, and A is pushed up instead of running the fade-out
    // listed here.
    layer->runAction(eng::Sequence::create(eng::DelayTime::create(wait), eng::FadeIn::create(kToastFadeIn),
                                           eng::CallFunc::create([weakView, options] {
                                               if (const auto self = weakView.lock()) {
                                                   if (!self->toastTxtT.empty()) {
                                                       self->toastTxtT.pop_front();
                                                   }
                                                   // The queue holds texts alone, so the next toast
                                                   // takes its time, position and background from the
                                                   // options of the toast that began the chain.
                                                   self->bringInToast(options);
                                               }
                                           }),
                                           eng::FadeOut::create(static_cast<float>(fadeOut)),
                                           eng::CallFunc::create([weakView, weakLayer] {
                                               const auto self = weakView.lock();
                                               const auto l = weakLayer.lock();
                                               if (self && l) {
                                                   self->dropToast(l);
                                               }
                                           })));
    addChild(layer, ZORDER_TOAST);
    toastLabelT.push_back(layer);
    // Applied at once, so that a toast added under a covering view does not show until the next
    // frame's check.
    holdToasts();
}

void GlobalView::holdToasts() {
    // The spinners lie under the toasts, their texts below the toasts' band; the full-screen wait's
    // text and the guide's pictures stand in it.
    const bool covered =
        getChildByTag(TAG_FULL_WAIT) || getChildByTag(TAG_GUIDE) || LayerManager::get().coverShown();
    for (const auto& layer : shownToasts()) {
        // Pausing along with hiding freezes the toast's actions, so it loses none of its time and
        // goes on where it stopped. A toast held during its fade-in also holds back the texts
        // queued behind it. Visibility records the state, so pause and resume run once per change
        // and not on every frame.
        if (covered && layer->isVisible()) {
            layer->setVisible(false);
            layer->pause();
        } else if (!covered && !layer->isVisible()) {
            layer->setVisible(true);
            layer->resume();
        }
    }
}

void GlobalView::dropToast(const std::shared_ptr<eng::Node>& layer) {
    // The toast that ended leaves the list, whichever it is: runs with a shorter fade-out end first.
    std::erase_if(toastLabelT, [&](const std::weak_ptr<eng::Node>& w) {
        const auto l = w.lock();
        return !l || l == layer;
    });
    layer->removeFromParent(true);
}

// Both lists must go together. A layer removed before its fade-in ends never runs its queue step,
// and a text left in toastTxtT would make showToast queue every later toast behind one that never
// comes.
void GlobalView::removeToast() {
    for (const auto& layer : shownToasts()) {
        layer->removeFromParent(true);
    }
    toastLabelT.clear();
    toastTxtT.clear();
}

void GlobalView::showLeftCardToast(const nlohmann::json& payload) {
    if (!payload.is_object()) {
        return;
    }
    const std::string nick =
        payload.contains("txt") && payload["txt"].is_string() ? payload["txt"].get<std::string>() : "";
    auto bg = eng::Sprite::create(GameRes::path("toast_bg"));
    const eng::Size image = bg->getContentSize();
    auto layer = eng::Node::create();
    layer->setContentSize(image);
    bg->setPosition(image.width / 2, image.height / 2);
    bg->setScaleY(0.75f);
    layer->addChild(bg);

    auto first = toastLabel(nick, kLeftCardFontSize, eng::Color3B(252, 165, 27));
    auto second =
        toastLabel(GameTxt::text("checkpubliccards_look1"), kLeftCardFontSize, eng::Color3B(255, 255, 255));
    auto third =
        toastLabel(GameTxt::text("checkpubliccards_look2"), kLeftCardFontSize, eng::Color3B(17, 169, 229));
    first->setAnchorPoint(eng::Vec2(0, 0.5f));
    second->setAnchorPoint(eng::Vec2(0, 0.5f));
    const float w1 = first->getContentSize().width;
    // Both upper labels are placed by their left edges. With an image 600 wide and labels of 100
    // and 200, x0 is 150 and the second label starts at 255, after a gap of 5.
    const float x0 = (image.width - w1 - second->getContentSize().width) / 2;
    first->setPosition(x0, image.height / 2 + 15);
    second->setPosition(x0 + w1 + 5, image.height / 2 + 15);
    third->setPosition(image.width / 2, image.height / 2 - 15);
    layer->addChild(first);
    layer->addChild(second);
    layer->addChild(third);

    layer->setPosition(winSize.width / 2 - image.width / 2, winSize.height / 2 + 15);
    layer->setCascadeOpacityEnabled(true);
    layer->setOpacity(0);
    layer->runAction(eng::Sequence::create(eng::FadeIn::create(0.5f), eng::DelayTime::create(2.f),
                                           eng::FadeOut::create(2.5f), eng::RemoveSelf::create()));
    // This layer stays out of toastLabelT: later toasts do not push it up, holdToasts does not
    // hide it and removeToast does not take it away. It removes itself after 0.5 + 2 + 2.5 = 5
    // seconds.
    addChild(layer, ZORDER_TOAST);
}

// --- waits ---

void GlobalView::addWaitting(const std::string& txt, bool reConnect) {
    // Separate tags let both spinners be up at the same time and be removed independently. A
    // repeated add keeps the text of the first.
    const int tag = reConnect ? TAG_RECONNECT : TAG_WAITTING;
    if (getChildByTag(tag)) {
        return;
    }
    auto node = eng::Node::create();
    node->setContentSize(winSize);
    auto bg = eng::Sprite::create(GameRes::path("game_bg_portrait"));
    bg->setPosition(winSize.width / 2, winSize.height / 2);
    node->addChild(bg);
    auto spinner = eng::Sprite::create(GameRes::path("global_wait_bg"));
    auto label = eng::Label::createWithSystemFont(txt, "Arial", 30);
    label->setPosition(winSize.width / 2, winSize.height / 2 - spinner->getContentSize().height);
    node->addChild(label);
    spinner->setPosition(winSize.width / 2, winSize.height / 2);
    spinner->runAction(eng::RepeatForever::create(eng::RotateBy::create(0.5f, 360)));
    node->addChild(spinner);
    Display::closeTouch(spinner);
    addChild(node, 0, tag);
}

void GlobalView::removeWaitting(bool reConnect) {
    removeChildByTag(reConnect ? TAG_RECONNECT : TAG_WAITTING);
}

// The layout, the animation and the text are three children with tags of their own, so
// hideFullWait has to remove each. The layout's tag stands for the whole wait, both in this test
// and in holdToasts, which is why a bare node takes its place when loading fails.
void GlobalView::showFullWait(const std::optional<std::string>& txt) {
    if (getChildByTag(TAG_FULL_WAIT)) {
        return;
    }
    std::shared_ptr<eng::Node> layout = eng::ui::LayoutLoader::load(GameRes::path("jsonLoading"));
    if (!layout) {
        loge("no full-screen wait layout: a bare layer blocks the touches instead", TAG);
        layout = eng::Node::create();
    }
    layout->setContentSize(winSize);
    addChild(layout, ZORDER_FULL_WAIT, TAG_FULL_WAIT);
    Display::closeTouch(layout);

    const auto frames = Display::loadingFrames();
    auto sprite = eng::Sprite::create(frames.front());
    sprite->setPosition(winSize.width * 0.5f, winSize.height * 0.58f);
    sprite->runAction(eng::RepeatForever::create(
        eng::Animate::create(eng::Animation::create(frames, Display::LOADING_FRAME_TIME))));
    addChild(sprite, ZORDER_FULL_WAIT, TAG_FULL_WAIT_ANI);

    auto label = eng::Label::createWithTTF(txt.value_or(GameTxt::text("login007")), GameRes::path("font1"),
                                           TOAST_FONT_SIZE);
    label->setPosition(winSize.width * 0.5f, winSize.height * 0.58f - 70);
    addChild(label, ZORDER_FULL_WAIT, TAG_FULL_WAIT_TXT);
}

void GlobalView::hideFullWait() {
    removeChildByTag(TAG_FULL_WAIT);
    removeChildByTag(TAG_FULL_WAIT_TXT);
    // The sprite is given a removing action instead of being removed directly, as taking a child
    // out inside the loop could change the list being walked.
    for (const auto& child : getChildren()) {
        if (child->getTag() == TAG_FULL_WAIT_ANI) {
            child->runAction(eng::RemoveSelf::create());
        }
    }
}

// --- the new-player guide ---

void GlobalView::showNewPlayerGuide() {
    // The handle of the delayed call doubles as the guard: once it is set, later requests return
    // here, even after the guide has opened.
    if (_isGuideDelayAction) {
        return;
    }
    std::weak_ptr<GlobalView> weak = std::static_pointer_cast<GlobalView>(shared_from_this());
    _isGuideDelayAction = Util::delayRun(GUIDE_DELAY, [weak] {
        const auto self = weak.lock();
        if (!self || self->getChildByTag(TAG_GUIDE)) {
            return;
        }
        auto& store = eng::UserDefault::getInstance();
        // Stored and flushed before the guide is built, so the player counts as guided even if the
        // app ends while the guide is still open.
        store.setBoolForKey(SK::IS_GUIDED, true);
        store.flush();
        auto guide = GuideView::create();
        guide->start();
        guide->setPosition(self->winSize.width / 2, self->winSize.height / 2);
        self->addChild(guide, ZORDER_GUIDE, TAG_GUIDE);
    });
}

// --- coin rain ---

void GlobalView::showCoinAnimation(const nlohmann::json& payload) {
    // The view is the parent because it spans the screen, as rain expects; the coins are its
    // children and go with it.
    Coin::rain(std::static_pointer_cast<eng::Node>(shared_from_this()), payload);
}
