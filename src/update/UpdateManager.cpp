#include "update/UpdateManager.h"

#include "engine/core/Director.h"
#include "engine/render/Label.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Sprite.h"
#include "framework/log/Log.h"
#include "res/GameRes.h"
#include "res/GameTxt.h"

namespace {
std::weak_ptr<eng::Node>& current() {
    static std::weak_ptr<eng::Node> l;
    return l;
}
} // namespace

std::shared_ptr<eng::Node> UpdateManager::layer() {
    return current().lock();
}

void UpdateManager::initUI(const std::shared_ptr<eng::Node>& scene) {
    if (!scene) {
        return;
    }
    removeUI();
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    auto root = eng::LayerColor::create(eng::Color4B(12, 58, 38, 255), win.width, win.height);
    root->setName(TAG);
    const std::string bg = GameRes::path("game_bg_portrait");
    if (!bg.empty()) {
        if (auto felt = eng::Sprite::create(bg)) {
            felt->setPosition(win.width / 2, win.height / 2);
            const auto size = felt->getContentSize();
            if (size.width > 0 && size.height > 0) {
                felt->setScale(std::max(win.width / size.width, win.height / size.height));
            }
            root->addChild(felt);
        }
    }
    const std::string font = GameRes::path("font1");
    auto title = eng::Label::createWithSystemFont("Texas Hold'em", font, 64);
    title->setPosition(win.width / 2, win.height * 0.62f);
    title->setAnchorPoint({0.5f, 0.5f});
    root->addChild(title);
    auto text = eng::Label::createWithSystemFont(GameTxt::text("login007"), font, 32);
    text->setPosition(win.width / 2, win.height * 0.2f);
    text->setAnchorPoint({0.5f, 0.5f});
    root->addChild(text);
    scene->addChild(root, ZORDER);
    current() = root;
}

void UpdateManager::removeUI() {
    if (const auto l = layer()) {
        l->removeFromParent(true);
    }
    current().reset();
}

void UpdateManager::enterUIAfter() {
    logw("hot update is not available in this build", TAG);
}

bool UpdateManager::isUpdateDue(const nlohmann::json& patch, bool alreadyUpdated, bool skippedOptional) {
    const auto status = patch.is_object() ? patch.find("patch_status") : patch.end();
    const int64_t patchStatus =
        patch.is_object() && status != patch.end() && status->is_number() ? status->get<int64_t>() : 0;
    if (patchStatus == 0 || alreadyUpdated) {
        return false;
    }
    return !(patchStatus == 1 && skippedOptional);
}
