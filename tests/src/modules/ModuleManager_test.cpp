/*
 * Drives the module manager, the layer stack, the popup events and the timer and back-key helpers
 * over a running scene with no real clock. The fixture builds a fresh framework and scene for a
 * test; the tests then act through module calls or dispatched events and read the result from the
 * node tree and the manager's tables. Time moves by explicit director ticks, so a delay is checked
 * by ticking to just before it and then past it. The layers, the director and the module manager
 * are shared singletons, which is why they are rebuilt before a test instead of being kept.
 */
#include "common/Util.h"
#include "core/ET.h"
#include "core/GameScene.h"
#include "core/LayerManager.h"
#include "engine/core/Director.h"
#include "framework/Ko.h"
#include "modules/ModuleManager.h"
#include "modules/dialog/DialogController.h"
#include "modules/global/GlobalController.h"
#include "modules/preload/PreloadController.h"
#include "modules/preload/PreloadView.h"
#include "res/config/GameStatus.h"
#include "support/Scene.h"

#include <gtest/gtest.h>

namespace {
class ModulesTest : public ::testing::Test {
protected:
    // The order matters: the scene runs before the manager is reset and initialised, so the
    // modules start against this test's layers and not those of the test before.
    void SetUp() override {
        support::freshFramework();
        scene = support::runScene();
        ModuleManager::reset();
        ModuleManager::get().init();
    }
    void TearDown() override { eng::Director::getInstance()->reset(); }

    std::shared_ptr<GameScene> scene;
};

// Finds a child by pointer identity and returns its place in the parent's list, or -1 when it is
// not a direct child; a null child, such as a dropped layer, also gives -1 unless the list holds a
// null.
int indexIn(const std::shared_ptr<eng::Node>& parent, const std::shared_ptr<eng::Node>& child) {
    const auto& kids = parent->getChildren();
    for (std::size_t i = 0; i < kids.size(); ++i) {
        if (kids[i] == child) {
            return static_cast<int>(i);
        }
    }
    return -1;
}
} // namespace

TEST_F(ModulesTest, RootLayersStackInDrawOrder) {
    const auto& l = LayerManager::get();
    const std::vector<std::shared_ptr<eng::Node>> bottomToTop = {l.PreloadLayer, l.GameLayer, l.EffectLayer,
                                                                 l.DialogLayer, l.Global};
    // Index 0 must be the preload layer, so this also fails if the scene holds another child below
    // the five.
    for (std::size_t i = 0; i < bottomToTop.size(); ++i) {
        EXPECT_EQ(indexIn(scene, bottomToTop[i]), static_cast<int>(i));
    }
    EXPECT_EQ(l.DialogLayer->getLocalZOrder(), 2);
    EXPECT_EQ(l.Global->getLocalZOrder(), 11);
}

TEST_F(ModulesTest, ShownFlagsFollowModuleShowAndHide) {
    auto& m = ModuleManager::get();
    EXPECT_FALSE(m.judegeIsIngame());
    ko::event().dispatchEvent(ET::MODULE_SHOW, std::string("game"));
    EXPECT_TRUE(m.judegeIsIngame());
    ko::event().dispatchEvent(ET::MODULE_HIDE); // no payload: nothing changes
    EXPECT_TRUE(m.judegeIsIngame());
    ko::event().dispatchEvent(ET::MODULE_HIDE, std::string("game"));
    EXPECT_FALSE(m.judegeIsIngame());
    // Two hides were dispatched but one name is recorded: the hide without a payload left no entry
    // here either.
    EXPECT_EQ(m.cancelTable, std::vector<std::string>{"game"});
}

TEST_F(ModulesTest, OverlayShowsOnGlobalAndPreloadEndsItsLayer) {
    auto& m = ModuleManager::get();
    m.global->show();
    ASSERT_TRUE(m.global->hasView());
    EXPECT_EQ(m.global->view()->getParent(), LayerManager::get().Global.get());

    ko::event().dispatchEvent(ET::PRELOAD_JSON_END);
    EXPECT_EQ(LayerManager::get().PreloadLayer, nullptr);
    // With the preload layer gone from the scene, the game layer moves down from index 1 to 0.
    EXPECT_EQ(indexIn(scene, LayerManager::get().GameLayer), 0);
    m.preload->show(); // the layer is gone: the module ends at once, no view
    EXPECT_FALSE(m.preload->hasView());
}

TEST_F(ModulesTest, PreloadViewWalksItsLayoutsThenEndsTheModule) {
    auto& m = ModuleManager::get();
    m.preload->show();
    ASSERT_TRUE(m.preload->hasView());
    EXPECT_TRUE(m._moduleTable["preload"]);
    // Three layouts 0.2 s apart, then the end: not before 0.6 s, done by 1 s.
    for (int i = 0; i < 6; ++i) {
        eng::Director::getInstance()->tick(0.1f);
    }
    EXPECT_NE(LayerManager::get().PreloadLayer, nullptr);
    for (int i = 0; i < 4; ++i) {
        eng::Director::getInstance()->tick(0.1f);
    }
    EXPECT_EQ(LayerManager::get().PreloadLayer, nullptr);
    EXPECT_FALSE(m.preload->hasView());
    EXPECT_FALSE(m._moduleTable["preload"]);
}

TEST_F(ModulesTest, DelayedCallOnGlobalOutlivesTheViewThatAskedForIt) {
    auto view = eng::Node::create();
    LayerManager::get().GameLayer->addChild(view);
    int fired = 0;
    Util::delayRun(1.f, [&] { ++fired; });
    Util::delayRun(
        1.f, [&] { fired += 100; }, 77);
    view->removeFromParent(true);
    Util::stopDelayRun(77);
    eng::Director::getInstance()->tick(0.5f);
    EXPECT_EQ(fired, 0);
    eng::Director::getInstance()->tick(0.6f);
    EXPECT_EQ(fired, 1);

    int once = 0;
    Util::runOnce(0.3f, [&] { ++once; });
    // Ten ticks make 1 s, long enough for a repeating 0.3 s timer to fire three times, so a count
    // of 1 shows that it does not repeat.
    for (int i = 0; i < 10; ++i) {
        eng::Director::getInstance()->tick(0.1f);
    }
    EXPECT_EQ(once, 1);
}

// The presses come at 0, 0.1 and 0.3 s. The second is 0.1 s after the first and is dropped; the
// third is 0.2 s after the dropped one and 0.3 s after the counted one, and is taken.
TEST_F(ModulesTest, BackKeyWithinTwoTenthsOfASecondIsIgnored) {
    int presses = 0;
    Util::registerKeyReleased(LayerManager::get().GameLayer, [&] { ++presses; });
    eng::Director::getInstance()->injectBackKey();
    eng::Director::getInstance()->tick(0.1f);
    eng::Director::getInstance()->injectBackKey();
    EXPECT_EQ(presses, 1);
    eng::Director::getInstance()->tick(0.2f);
    eng::Director::getInstance()->injectBackKey();
    EXPECT_EQ(presses, 2);
}

TEST_F(ModulesTest, PopupsOpenOncePerNameOnTheDialogLayerWithACappedZOrder) {
    // Opens a popup through the event and hands back the handler's node. An empty result becomes
    // null; the cast needs the exact shared pointer type and throws on another.
    const auto open = [](nlohmann::json request) {
        const auto r = ko::event().dispatchEvent(ET::OPEN_VIEW_DIALOG, request);
        return r.has_value() ? std::any_cast<std::shared_ptr<eng::Node>>(r) : nullptr;
    };
    const auto supply = open({{"name", "supply"}, {"data", nlohmann::json::object()}, {"zorder", 10000}});
    ASSERT_NE(supply, nullptr);
    EXPECT_EQ(supply->getParent(), LayerManager::get().DialogLayer.get());
    EXPECT_EQ(supply->getLocalZOrder(), GAME_LAYER_DIALOG_ZORDER_TOP);
    EXPECT_EQ(open({{"name", "supply"}}), supply); // one per name: the open one is returned

    const auto share = open({{"name", "share"}, {"zorder", 10001}});
    ASSERT_NE(share, nullptr);
    EXPECT_EQ(share->getLocalZOrder(), 0); // above the cap: its own z-order
    EXPECT_EQ(open({{"name", "nope"}}), nullptr);

    ko::event().dispatchEvent(ET::REMOVE_VIEW_DIALOG, nlohmann::json{{"name", "supply"}});
    EXPECT_EQ(supply->getParent(), nullptr);
    // The name "all" clears the popups still open, here the share one, since supply was removed by
    // name just before.
    ko::event().dispatchEvent(ET::REMOVE_VIEW_DIALOG, nlohmann::json{{"name", "all"}});
    EXPECT_EQ(LayerManager::get().DialogLayer->getChildrenCount(), 0u);
    // Removal frees the name, so the same popup can be opened again.
    EXPECT_NE(open({{"name", "supply"}}), nullptr);
}

TEST_F(ModulesTest, RemoveExistViewRemovesShownModules) {
    auto& m = ModuleManager::get();
    m.preload->show();
    ASSERT_TRUE(m.preload->hasView());
    m.removeExistView();
    EXPECT_FALSE(m.preload->hasView());
    EXPECT_FALSE(m._moduleTable["preload"]);
}
