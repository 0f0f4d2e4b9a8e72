// Util on the engine: countdowns, touch listeners, textures, upload toasts, animations, the share
// capture. The clock is stepped by hand.
#include "cache/Cache.h"
#include "common/Util.h"
#include "core/ET.h"
#include "core/GameScene.h"
#include "core/LayerManager.h"
#include "engine/core/Director.h"
#include "engine/core/touch/EventListenerTouchOneByOne.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/services/FileUtils.h"
#include "framework/Ko.h"
#include "platform/PlatformLoader.h"
#include "platform/windows/WindowsPlatform.h"
#include "res/GameTxt.h"
#include "res/config/GameGlobals.h"
#include "src/res/TestRes.h"
#include "support/Scene.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Drives the Util helpers through a running scene and checks node positions, callback counts,
// files and events. Nodes are hung on the game layer, a helper is started on them, and `run` then
// steps the engine until the effect should show. Screen capture takes another path: Util writes
// the picture into the writable folder and passes its name through the share step to the platform
// bridge. Tests that capture therefore install a `TestPlatform` and a folder of their own first.
class UtilEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        support::freshFramework();
        scene = support::runScene();
        // Connects the capture in Util with the platform bridge. Without this step the captures
        // below would have no route to the host.
        Util::setShareStep(PlatformLoader::shareStep());
    }
    void TearDown() override {
        // Drops any bridge a test installed, since the share test begins by expecting that there
        // is none.
        ko::get().platform.reset();
        eng::Director::getInstance()->reset();
    }
    static void run(float seconds, float step = 0.1f) {
        // The margin absorbs float error: repeated additions of 0.1 can end just below the target
        // and would otherwise run one frame too many.
        for (float t = 0; t < seconds - 1e-4f; t += step) {
            eng::Director::getInstance()->tick(step);
        }
    }
    std::shared_ptr<GameScene> scene;
};

} // namespace

TEST_F(UtilEngineTest, CountdownTicksEachSecondEndsOnceAndDiesWithItsNode) {
    auto node = eng::Node::create();
    LayerManager::get().GameLayer->addChild(node);
    std::vector<int> heard;
    int ended = 0;
    Util::startCountDown(
        node, 3, [&](int left) { heard.push_back(left); }, [&] { ++ended; });
    run(0.9f);
    EXPECT_TRUE(heard.empty());
    // By 3.9 s the three whole seconds have passed on 2, 1 and 0, and the end has been called
    // once.
    run(3.f);
    EXPECT_EQ(heard, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(ended, 1);
    run(2.f);
    EXPECT_EQ(ended, 1) << "the timer removed itself";

    // Stopped, replaced, or its node gone: nothing more is heard.
    heard.clear();
    Util::startCountDown(node, 5, [&](int left) { heard.push_back(left); });
    // A node holds one countdown, so this call replaces the one above. Adding 100 shows whose
    // callback ran: 101 is the second countdown with 1 s left, while the first would have given 4.
    Util::startCountDown(node, 2, [&](int left) { heard.push_back(100 + left); });
    run(1.05f);
    EXPECT_EQ(heard, (std::vector<int>{101}));
    Util::stopCountDown(node);
    run(3.f);
    EXPECT_EQ(heard, (std::vector<int>{101}));
    Util::startCountDown(node, 5, [&](int left) { heard.push_back(left); });
    node->removeFromParent(true);
    // The test's own reference goes too, so nothing here keeps the node alive while the clock runs
    // on.
    node.reset();
    run(3.f);
    EXPECT_EQ(heard, (std::vector<int>{101}));
}

TEST_F(UtilEngineTest, TouchListenerClaimsOnlyTouchesInsideItsNode) {
    auto button = eng::Node::create();
    button->setContentSize({100, 50});
    button->setPosition(200, 300);
    LayerManager::get().GameLayer->addChild(button);
    int began = 0;
    int ended = 0;
    Util::TouchHandlers h;
    h.began = [&](const eng::Touch&) {
        ++began;
        return true;
    };
    h.ended = [&](const eng::Touch&) { ++ended; };
    ASSERT_NE(Util::addTouchListener(button, h), nullptr);
    auto* d = eng::Director::getInstance();
    // The button begins at x = 200, so x = 150 misses it and the handler is not even asked. The
    // touch at 250 is inside and is claimed, which is why its end is heard as well.
    EXPECT_FALSE(d->injectTouchBegan({150, 320}));
    EXPECT_EQ(began, 0);
    EXPECT_TRUE(d->injectTouchBegan({250, 320}));
    d->injectTouchEnded({250, 320});
    EXPECT_EQ(began, 1);
    EXPECT_EQ(ended, 1);

    // A began handler that refuses leaves the touch unclaimed.
    Util::TouchHandlers refuse;
    refuse.began = [](const eng::Touch&) { return false; };
    auto other = eng::Node::create();
    other->setContentSize({10, 10});
    LayerManager::get().GameLayer->addChild(other);
    Util::addTouchListener(other, refuse);
    // The point lies inside the 10 by 10 node at the origin, so the refusal comes from the handler
    // and not from the bounds.
    EXPECT_FALSE(d->injectTouchBegan({5, 5}));
    EXPECT_EQ(Util::addTouchListener(nullptr, h), nullptr);
}

TEST_F(UtilEngineTest, TextureLoaderTellsAMissingImage) {
    // The process id in the name keeps test runs side by side from sharing, or deleting, each
    // other's folder.
    const auto dir = fs::temp_directory_path() / ("texas_util_tex_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // A real image file: a JPEG written by the capture of an empty scene is enough.
    ko::get().platform = std::make_shared<TestPlatform>();
    eng::FileUtils::getInstance().setWritablePath(dir.string());
    // The bridge and the folder must be set before this call: the capture is refused without a
    // bridge, and the file is written to the writable folder.
    ASSERT_TRUE(Util::captureScreenToShare(1));
    const std::string image = (dir / Util::SHARE_CAPTURE_FILE).string();
    const auto texture = Util::loadTexture(image);
    ASSERT_NE(texture, nullptr);
    // A texture that is not null could still be the engine's placeholder, so this checks that the
    // file was really decoded.
    EXPECT_FALSE(texture->isPlaceholder());
    EXPECT_EQ(Util::loadTexture((dir / "missing.png").string()), nullptr);
    EXPECT_EQ(Util::loadTexture(""), nullptr);
    fs::remove_all(dir);
}

TEST_F(UtilEngineTest, ShareCaptureHandsTheHostAPictureOfTheScreen) {
    const auto dir = fs::temp_directory_path() / ("texas_util_share_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    eng::FileUtils::getInstance().setWritablePath(dir.string());
    EXPECT_FALSE(Util::captureScreenToShare(2)) << "no platform bridge";

    auto host = std::make_shared<TestPlatform>();
    ko::get().platform = host;
    ASSERT_TRUE(Util::captureScreenToShare(5));
    // No frame is run between the capture and this check, so the file must be written and handed
    // over before the call returns. The number 5 reaches the host unchanged.
    ASSERT_EQ(host->shares.size(), 1u);
    EXPECT_EQ(host->shares[0].second, 5);
    EXPECT_EQ(host->shares[0].first, (dir / Util::SHARE_CAPTURE_FILE).string());
    EXPECT_GT(fs::file_size(host->shares[0].first), 0u);
    fs::remove_all(dir);
}

TEST_F(UtilEngineTest, UploadResultsBecomeToasts) {
    G().GAME_LANG = "en";
    ASSERT_TRUE(GameTxt::load("en", readSourceRes));
    std::vector<std::string> toasts;
    // The event carries its JSON inside a `std::any`, and the cast throws if the sender passes
    // another type.
    ko::event().addEvent(ET::GLOBAL_TOAST, [&](const std::any& p) {
        toasts.push_back(std::any_cast<nlohmann::json>(p).at("txt").get<std::string>());
    });
    EXPECT_TRUE(Util::showHeadUploadResult(0));
    EXPECT_TRUE(Util::showHeadUploadResult(-1));
    // A code without a text returns false and raises no toast, so five calls leave four entries.
    EXPECT_FALSE(Util::showHeadUploadResult(7));
    Util::showGalleryUploadResult(true);
    Util::showGalleryUploadResult(false);
    EXPECT_EQ(toasts, (std::vector<std::string>{GameTxt::text("upload_user_icon_status_0"),
                                                GameTxt::text("upload_user_icon_status_f1"),
                                                GameTxt::text("galleryUploadSuc"),
                                                GameTxt::text("galleryUploadFail")}));
}

TEST_F(UtilEngineTest, ChipStacksHopInTurnAndComeBack) {
    std::vector<std::shared_ptr<eng::Node>> stacks;
    for (int i = 0; i < 3; ++i) {
        auto s = eng::Node::create();
        s->setPosition(100.f * static_cast<float>(i), 50);
        LayerManager::get().GameLayer->addChild(s);
        stacks.push_back(s);
    }
    Util::showChipsAction(stacks);
    Util::showChipsAction(stacks); // a second call replaces the first
    run(0.2f, 0.05f);
    EXPECT_GT(stacks[0]->getPositionY(), 50.f);
    EXPECT_FLOAT_EQ(stacks[2]->getPositionY(), 50.f) << "the last waits its turn";
    run(0.3f, 0.05f);
    EXPECT_GT(stacks[2]->getPositionY(), 50.f);
    // In the rest of a later cycle (1.7 s each) every stack is back where it was.
    run(3 * 1.7f + 1.2f - 0.5f, 0.05f);
    for (const auto& s : stacks) {
        EXPECT_NEAR(s->getPositionY(), 50.f, 1e-3f);
    }
}

TEST_F(UtilEngineTest, DealtCardFliesToItsSeat) {
    auto card = eng::Sprite::create();
    LayerManager::get().GameLayer->addChild(card);
    int arrived = 0;
    Util::dealCardAction(card, {375, 667}, {100, 200}, 0.5f, [&] { ++arrived; });
    // The card stays hidden through its 0.5 s delay and is visible by 0.55 s. Running `DEAL_TIME`
    // more leaves 0.05 s to spare for the landing.
    EXPECT_FALSE(card->isVisible());
    run(0.55f, 0.05f);
    EXPECT_TRUE(card->isVisible());
    run(Util::DEAL_TIME, 0.05f);
    EXPECT_EQ(arrived, 1);
    EXPECT_NEAR(card->getPositionX(), 100.f, 1e-3f);
    EXPECT_NEAR(card->getPositionY(), 200.f, 1e-3f);
    EXPECT_FLOAT_EQ(card->getScale(), 1.f);

    // A card removed on its way calls nobody.
    Util::dealCardAction(card, {0, 0}, {10, 10}, 0, [&] { ++arrived; });
    // The test still holds the card, so it is the removal with clean-up, not the card's
    // destruction, that stops the flight and its callback.
    card->removeFromParent(true);
    run(1.f);
    EXPECT_EQ(arrived, 1);
}
