#include "update/UpdateLayer.h"

#include "common/Display.h"
#include "common/Util.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "res/GameRes.h"
#include "res/GameTxt.h"

namespace {

constexpr int kToastZ = 10;
constexpr float kToastMove = 0.4f;
constexpr float kToastWait = 0.4f;
constexpr float kToastIn = 0.5f;
constexpr float kToastOut = 2.5f;
constexpr float kPromptFont = 26.f;

eng::Size winSize() {
    return eng::Director::getInstance()->getWinSize();
}

std::string font() {
    return GameRes::path("font1");
}

} // namespace

std::shared_ptr<UpdateLayer> UpdateLayer::create() {
    auto layer = std::make_shared<UpdateLayer>();
    layer->build();
    return layer;
}

void UpdateLayer::build() {
    setName(TAG);
    const eng::Size win = winSize();
    setContentSize(win);
    // The layer takes every touch: nothing under the loading screen can be pressed.
    Util::addTouchListener(sharedAs<eng::Node>(), {}, true);

    auto bg = eng::Sprite::create(GameRes::path("hot_update_bg"));
    bg->setAnchorPoint({0.5f, 0.f});
    bg->setPosition(win.width / 2, 0);
    addChild(bg);

    auto icon = eng::Sprite::create(GameRes::path("hot_update_bgicon"));
    icon->setPosition(win.width / 2, win.height * 0.7f);
    addChild(icon);

    auto container = eng::Sprite::create(GameRes::path("hot_update_loading_bg"));
    container->setPosition(win.width / 2, win.height / 2 - PROGRESS_BELOW_CENTRE);
    container->setVisible(false);
    const eng::Size box = container->getContentSize();
    bar_ = eng::ui::LoadingBar::create(GameRes::path("hot_update_loading_content"), 0.f);
    bar_->setPosition(box.width / 2, box.height / 2);
    container->addChild(bar_);
    auto label = eng::Label::createWithSystemFont(GameTxt::text("hot_update_string_12") + "0%", font(), 30);
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(box.width / 2, box.height / 2 + LABEL_ABOVE_BAR);
    container->addChild(label);
    addChild(container);
    progress_ = container;
    label_ = label;

    const auto frames = Display::loadingFrames();
    auto loading = eng::Sprite::create(frames.front());
    loading->setPosition(win.width / 2, win.height / 2);
    loading->runAction(eng::RepeatForever::create(
        eng::Animate::create(eng::Animation::create(frames, Display::LOADING_FRAME_TIME))));
    addChild(loading);
    loading_ = loading;
}

void UpdateLayer::showProgress(int percent) {
    percent = std::clamp(percent, 0, 100);
    bar_->setPercent(static_cast<float>(percent));
    if (auto text = std::dynamic_pointer_cast<eng::Label>(label_)) {
        text->setString(GameTxt::text("hot_update_string_12") + std::to_string(percent) + "%");
    }
    progress_->setVisible(true);
}

void UpdateLayer::hideProgress() {
    progress_->setVisible(false);
}

std::optional<int> UpdateLayer::progressPercent() const {
    if (!progress_->isVisible()) {
        return std::nullopt;
    }
    return static_cast<int>(bar_->getPercent());
}

void UpdateLayer::hideLoading() {
    loading_->stopAllActions();
    loading_->setVisible(false);
}

bool UpdateLayer::isLoadingShown() const {
    return loading_->isVisible();
}

void UpdateLayer::showPrompt(std::uint64_t sizeKB, const std::string& prompt, std::function<void()> onSkip,
                             std::function<void()> onUpdate) {
    removePrompt();
    hideProgress();
    const eng::Size win = winSize();
    const eng::Vec2 centre(win.width / 2, win.height / 2);

    auto title = eng::Label::createWithSystemFont(GameTxt::text("hot_update_string_13"), font(), kPromptFont);
    title->setAnchorPoint({0.5f, 0.5f});
    title->setPosition(centre.x, centre.y);
    const std::string line = GameTxt::format("hot_update_string_14", {std::to_string(sizeKB)});
    auto size = eng::Label::createWithSystemFont(line, font(), kPromptFont);
    size->setAnchorPoint({0.f, 0.5f});
    size->setPosition(centre.x - title->getContentSize().width / 2, centre.y - 30);
    auto text = eng::Label::createWithSystemFont(prompt, "", kPromptFont);
    text->setAnchorPoint({0.f, 1.f});
    text->setWidth(win.width * 0.8f);
    text->setPosition(win.width * 0.1f, centre.y - 65);

    auto button = [&](const char* key, float x, std::function<void()> onRelease) {
        auto b = eng::ui::Button::create(GameRes::path(key));
        b->setPosition(x, centre.y - 280);
        b->addTouchEventListener(
            [onRelease = std::move(onRelease)](eng::ui::Widget*, eng::ui::TouchEventType type) {
                if (type == eng::ui::TouchEventType::ENDED && onRelease) {
                    onRelease();
                }
            });
        return b;
    };
    prompt_ = {title, size, text, button("hot_update_btn_skip", win.width / 4, std::move(onSkip)),
               button("hot_update_btn_update", win.width * 3 / 4, std::move(onUpdate))};
    for (const auto& node : prompt_) {
        addChild(node);
    }
}

void UpdateLayer::removePrompt() {
    for (const auto& node : prompt_) {
        node->removeFromParent(true);
    }
    prompt_.clear();
}

void UpdateLayer::showToast(const std::string& text) {
    if (std::find(toastQueue_.begin(), toastQueue_.end(), text) != toastQueue_.end()) {
        return;
    }
    toastQueue_.push_back(text);
    if (toastQueue_.size() == 1) {
        startToast();
    }
}

void UpdateLayer::startToast() {
    const eng::Size win = winSize();
    bool others = false;
    for (const auto& weak : toastsShown_) {
        if (const auto shown = weak.lock(); shown && shown->getParent()) {
            others = true;
            shown->runAction(eng::MoveBy::create(kToastMove, {0, shown->getContentSize().height}));
        }
    }
    std::erase_if(toastsShown_, [](const std::weak_ptr<eng::Node>& w) {
        const auto n = w.lock();
        return !n || !n->getParent();
    });
    auto toast = eng::Sprite::create(GameRes::path("toast_bg"));
    toast->setPosition(win.width / 2, win.height / 2);
    toast->setCascadeOpacityEnabled(true);
    auto label = eng::Label::createWithSystemFont(toastQueue_.front(), font(), 40);
    label->setAnchorPoint({0.5f, 0.5f});
    label->setTextColor(eng::Color4B(215, 255, 0, 255));
    label->setPosition(toast->getContentSize().width / 2, toast->getContentSize().height / 2);
    toast->addChild(label);
    toast->setOpacity(0);
    addChild(toast, kToastZ);
    toastsShown_.push_back(toast);

    std::weak_ptr<UpdateLayer> self = std::static_pointer_cast<UpdateLayer>(sharedAs<eng::Node>());
    eng::FiniteActionList steps;
    if (others) {
        steps.push_back(eng::DelayTime::create(kToastWait));
    }
    steps.push_back(eng::FadeIn::create(kToastIn));
    steps.push_back(eng::CallFunc::create([self] {
        const auto layer = self.lock();
        if (!layer || layer->toastQueue_.empty()) {
            return;
        }
        layer->toastQueue_.pop_front();
        if (!layer->toastQueue_.empty()) {
            layer->startToast();
        }
    }));
    steps.push_back(eng::FadeOut::create(kToastOut));
    steps.push_back(eng::RemoveSelf::create());
    toast->runAction(eng::Sequence::create(std::move(steps)));
}
