/*
 * Drives a controller through show, hide and remove in a running scene, checking when its view is
 * built and when its module events are registered. The first show() runs initView() and
 * initModuleEvent(); later shows reuse the result until remove() takes the view down and runs
 * removeModuleEvent(). CountingController counts these hooks, and the tests read its counters
 * together with the event bus behind ko::event(). Bus, layers and director are reached through
 * global accessors, so the fixture renews the framework before each test and resets the director
 * after it.
 */
#include "core/ET.h"
#include "core/GameScene.h"
#include "core/LayerManager.h"
#include "engine/core/Director.h"
#include "framework/Ko.h"
#include "framework/vc/Controller.h"
#include "support/Scene.h"

#include <gtest/gtest.h>

namespace {

// Roots itself in GameLayer, so a test can find the view among that layer's children and destroy
// it by clearing them.
struct CountingView : View {
    std::shared_ptr<eng::Node> getRoot() override { return LayerManager::get().GameLayer; }
};

// Counts its module-event registrations through a real bus handler.
struct CountingController : Controller {
    int made = 0;
    int registered = 0;
    int unregistered = 0;
    nlohmann::json lastArgs;

    void initGlobalEvent() override {}
    void initModuleEvent() override {
        ++registered;
        listen(ET::GAME_SHOW_MENU, [] {});
    }
    void removeModuleEvent() override {
        ++unregistered;
        ko::event().removeEvent(ET::GAME_SHOW_MENU);
    }
    std::shared_ptr<View> initView(const Args& args) override {
        ++made;
        lastArgs = args;
        return View::make<CountingView>();
    }
};

class ControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        support::freshFramework();
        scene = support::runScene();
        c = Controller::make<CountingController>();
    }
    void TearDown() override { eng::Director::getInstance()->reset(); }

    std::shared_ptr<GameScene> scene;
    std::shared_ptr<CountingController> c;
};

} // namespace

TEST_F(ControllerTest, ShowTwiceMakesOneViewAndRegistersOnce) {
    c->show({{"first", 1}});
    c->hide();
    EXPECT_FALSE(c->view()->isVisible());
    c->show({{"second", 2}});
    EXPECT_EQ(c->made, 1);
    EXPECT_EQ(c->registered, 1);
    // initView() runs only for the first show, so the second call's arguments never reach it.
    EXPECT_EQ(c->lastArgs, (nlohmann::json{{"first", 1}}));
    EXPECT_TRUE(c->view()->isVisible());
    EXPECT_EQ(c->view()->getParent(), LayerManager::get().GameLayer.get());
    EXPECT_TRUE(ko::event().hasEvent(ET::GAME_SHOW_MENU));
}

TEST_F(ControllerTest, RemoveThenShowMakesANewViewAndRegistersAgain) {
    c->show();
    const View* first = c->view().get();
    c->remove();
    EXPECT_FALSE(c->hasView());
    EXPECT_EQ(c->unregistered, 1);
    EXPECT_FALSE(ko::event().hasEvent(ET::GAME_SHOW_MENU));
    EXPECT_EQ(LayerManager::get().GameLayer->getChildrenCount(), 0u);

    c->remove(); // no view: nothing more
    EXPECT_EQ(c->unregistered, 1);

    c->show();
    // The counter proves that a second view was built; comparing addresses would not, since the
    // allocator may reuse the freed one.
    EXPECT_EQ(c->made, 2);
    EXPECT_EQ(c->registered, 2);
    EXPECT_NE(c->view().get(), nullptr);
    (void)first;
}

TEST_F(ControllerTest, ViewDestroyedByTheEngineIsDroppedAndItsEventsUnregistered) {
    c->show();
    // The root layer goes away with clean-up: the view dies with it.
    LayerManager::get().GameLayer->removeAllChildren(true);
    EXPECT_FALSE(c->hasView());
    // The view is already gone, yet the events must be unregistered once by the end of this call:
    // a missing view does not mean that nothing is registered.
    c->remove();
    EXPECT_EQ(c->unregistered, 1);
    EXPECT_FALSE(ko::event().hasEvent(ET::GAME_SHOW_MENU));

    c->show();
    EXPECT_EQ(c->made, 2);
    EXPECT_TRUE(c->hasView());
    EXPECT_EQ(c->view()->getParent(), LayerManager::get().GameLayer.get());
}

TEST_F(ControllerTest, BaseVersionsMakeNoViewAndHandlersDieWithTheController) {
    struct Bare : Controller {};
    auto bare = Controller::make<Bare>();
    bare->show();
    EXPECT_FALSE(bare->hasView());
    EXPECT_EQ(bare->getView(), nullptr);

    c->show();
    EXPECT_TRUE(ko::event().hasEvent(ET::GAME_SHOW_MENU));
    c.reset(); // the registration stays, but its handler must not touch a dead controller
    EXPECT_FALSE(ko::event().dispatchEvent(ET::GAME_SHOW_MENU).has_value());
}

TEST_F(ControllerTest, ViewHearsItsLifeCycle) {
    struct Recording : CountingView {
        std::vector<std::string> heard;
        void enter() override { heard.push_back("enter"); }
        void exit() override { heard.push_back("exit"); }
        void cleanupView() override { heard.push_back("cleanup"); }
    };
    auto v = View::make<Recording>();
    // Nothing here adds the view to a layer, so the "enter" comes from View::make() attaching it.
    // Holding v keeps the view alive after removal, so its record can still be read.
    v->removeFromParent(true);
    EXPECT_EQ(v->heard, (std::vector<std::string>{"enter", "exit", "cleanup"}));
}
