// The overlay view: the toast queue and its timing, line breaking, the spinners and the full-screen
// wait, the new-player guide, the rest-of-board notice, and the overlay drawn by the software
// renderer against a checked-in picture (TEXAS_UPDATE_GOLDEN=1 rewrites it: look at it first).
#include "OverlayFixture.h"
#include "support/GoldenImage.h"

#include "engine/core/Actions.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"

namespace {

std::string labelOf(const std::shared_ptr<eng::Node>& toast) {
    for (const auto& child : toast->getChildren()) {
        if (const auto label = std::dynamic_pointer_cast<eng::Label>(child)) {
            return label->getString();
        }
    }
    return {};
}

std::vector<std::string> shownTexts(const GlobalView& v) {
    std::vector<std::string> out;
    for (const auto& t : v.shownToasts()) {
        out.push_back(labelOf(t));
    }
    return out;
}

} // namespace

TEST(ToastLines, BreakAtBlanksWithADoublingLimitAndWrapTextsWithoutBlanks) {
    // A 600-wide background at size 25: L = floor(590 / 13) + 5 = 50 bytes.
    const std::string fifty(50, 'a');
    const std::string words =
        "one two three four five six seven eight nine ten eleven twelve thirteen fourteen "
        "fifteen sixteen seventeen eighteen nineteen twenty twenty-one twenty-two twenty-three "
        "twenty-four twenty-five twenty-six twenty-seven twenty-eight twenty-nine thirty";
    const std::string han =
        "筹码不足请补充后继续游戏筹码不足请补充后继续游戏"; // 24 characters, 72 bytes, no blank
    const struct {
        std::string text, expected;
    } rows[] = {
        {std::string(52, 'x'), std::string(52, 'x')}, // L + 2 bytes: unchanged
        {"short text", "short text"},
        // Before the last blank within L, then within 2 L, then within 4 L.
        {words, "one two three four five six seven eight nine ten\n eleven twelve thirteen fourteen fifteen "
                "sixteen\n seventeen eighteen nineteen twenty twenty-one twenty-two twenty-three twenty-four "
                "twenty-five\n twenty-six twenty-seven twenty-eight twenty-nine thirty"},
        // 2 L bytes whose only blank is at byte L / 2: one break there, the rest on the second line.
        {std::string(24, 'b') + " " + std::string(75, 'c'),
         std::string(24, 'b') + "\n " + std::string(75, 'c')},
        // No blank: wrapped every L bytes or less, never inside a character (a cut would lose the rest).
        {std::string(120, 'z'),
         std::string(50, 'z') + "\n" + std::string(50, 'z') + "\n" + std::string(20, 'z')},
        {han, "筹码不足请补充后继续游戏筹码不足\n请补充后继续游戏"},
        // A second blank beyond the doubled limit breaks at the same blank only once (no empty line).
        {"ab " + fifty + " " + std::string(110, 'd') + " e",
         "ab\n " + fifty + " " + std::string(110, 'd') + " e"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(GlobalView::breakToastText(r.text, 600), r.expected) << r.text;
    }
}

// Three texts at once, `time` 1 on the first: each fades in 0.9 s after the previous one (the 0.4 s
// wait and the 0.5 s fade) at the toast point, and each new one pushes the one on the screen up by the
// background's height, fading it out on the way (the band above is the pot label's): it never rests
// there, and leaves the list when the push ends. The newest fades out over its own time.
TEST_F(OverlayTest, QueuedToastsFollowOneAnotherAndPushTheOlderOnesUpAndOut) {
    auto v = view();
    ASSERT_NE(v, nullptr);
    v->showToast({{"txt", "first"}, {"time", 1}});
    v->showToast({{"txt", "second"}});
    v->showToast({{"txt", "  "}});     // blank: ignored
    v->showToast({{"txt", "second"}}); // still queued: ignored
    v->showToast({{"txt", "third"}});
    EXPECT_EQ(v->queuedToasts().size(), 3u);
    const auto first = v->shownToasts().at(0);
    const float y0 = first->getPositionY();
    EXPECT_EQ(first->getPositionX(), 375 - 240);
    EXPECT_EQ(y0, 667 + GlobalView::TOAST_ABOVE_CENTRE);
    EXPECT_EQ(first->getOpacity(), 0);
    run(0.5);
    EXPECT_EQ(first->getOpacity(), 255);
    EXPECT_EQ(shownTexts(*v), (std::vector<std::string>{"first", "second"}));
    v->showToast({{"txt", "first"}}); // faded in already: queued again
    EXPECT_EQ(v->queuedToasts(), (std::deque<std::string>{"second", "third", "first"}));
    run(0.2); // halfway up and half faded
    EXPECT_NEAR(first->getPositionY(), y0 + 36, 1);
    EXPECT_NEAR(first->getOpacity(), 128, 8);
    const auto second = v->shownToasts().at(1);
    EXPECT_EQ(second->getOpacity(), 0) << "waits 0.4 s before fading in";
    EXPECT_EQ(second->getPositionY(), y0) << "the newest at the toast point";
    run(0.25); // 0.95 s: the push ended at 0.9 s
    EXPECT_EQ(first->getParent(), nullptr) << "pushed out, not resting over the pot label";
    EXPECT_EQ(shownTexts(*v), (std::vector<std::string>{"second"}));
    run(0.45); // 1.4 s
    EXPECT_EQ(second->getOpacity(), 255);
    EXPECT_EQ(shownTexts(*v), (std::vector<std::string>{"second", "third"}));
    run(0.45); // 1.85 s: the second pushed out, the third alone
    EXPECT_EQ(second->getParent(), nullptr);
    EXPECT_EQ(shownTexts(*v), (std::vector<std::string>{"third"}));
    run(1.0); // 2.85 s: the queued "first" came in at 2.3 s and pushed the third out
    EXPECT_EQ(shownTexts(*v), (std::vector<std::string>{"first"}));
    run(1.5); // the newest faded out over the run's 1 s, from 3.2 s
    EXPECT_TRUE(v->shownToasts().empty());
    EXPECT_TRUE(v->queuedToasts().empty());
}

// A toast of a later run with a shorter fade-out pushes the older one out and ends on its own time;
// removeToast takes whatever is on the screen, a toast in its push included.
TEST_F(OverlayTest, APushedToastLeavesWithItsPushAndRemoveToastTakesTheRest) {
    auto v = view();
    v->showToast({{"txt", "long"}, {"time", 5}});
    run(0.6);
    v->showToast({{"txt", "short"}, {"time", 0.2}});
    run(0.2);
    const auto shown = v->shownToasts();
    ASSERT_EQ(shownTexts(*v), (std::vector<std::string>{"long", "short"}));
    v->removeToast();
    EXPECT_EQ(shown[0]->getParent(), nullptr) << "the toast in its push is removed";
    EXPECT_EQ(shown[1]->getParent(), nullptr);
    v->showToast({{"txt", "long"}, {"time", 5}});
    run(0.6);
    v->showToast({{"txt", "short"}, {"time", 0.2}});
    run(1.2); // the short one in at 1.5 s, out 0.2 s later
    EXPECT_TRUE(v->shownToasts().empty()) << "the long one left with its push, 4 s before its time";
}

// A toast of a new run pushes each older toast up by the height of that toast's own background
// (here the second background is given an image of another height).
TEST_F(OverlayTest, EachToastMovesUpByItsOwnBackgroundsHeight) {
    ASSERT_TRUE(GameRes::load([](const std::string& path) -> std::optional<std::string> {
        auto text = readSourceRes(path);
        if (!text || path != GameRes::PATH) {
            return text;
        }
        auto table = nlohmann::json::parse(*text);
        table["toast_bg2"] = table["global_wait_bg"]; // 96 high; the first background is 72
        return table.dump();
    }));
    auto v = view();
    v->showToast({{"txt", "tall"}, {"changebg", true}});
    run(0.5);
    ASSERT_TRUE(v->queuedToasts().empty()) << "the first run is over";
    const auto tall = v->shownToasts().at(0);
    const float y0 = tall->getPositionY();
    v->showToast({{"txt", "plain"}});
    run(0.45);
    EXPECT_FLOAT_EQ(tall->getPositionY(), y0 + 96);
}

// The break rule keeps a text of up to 43 bytes on one line, wider in our font than the background:
// it is drawn smaller, inside the background with room at each side; a shorter text keeps its size.
TEST_F(OverlayTest, AOneLineToastStaysInsideItsBackground) {
    auto v = view();
    const auto labelIn = [](const std::shared_ptr<eng::Node>& toast) {
        for (const auto& child : toast->getChildren()) {
            if (const auto label = std::dynamic_pointer_cast<eng::Label>(child)) {
                return label;
            }
        }
        return std::shared_ptr<eng::Label>();
    };
    for (const std::string text : {"The owner has changed the buy-in range now!", "Straddle is off"}) {
        v->removeToast();
        v->showToast({{"txt", text}});
        run(0.6);
        ASSERT_EQ(v->shownToasts().size(), 1u) << text;
        const auto toast = v->shownToasts().front();
        const auto label = labelIn(toast);
        ASSERT_TRUE(label) << text;
        EXPECT_EQ(label->getString().find('\n'), std::string::npos) << text;
        const float drawn = label->getContentSize().width * label->getScaleX();
        EXPECT_LE(drawn, toast->getContentSize().width - 2 * GlobalView::TOAST_SIDE_MARGIN + 0.01f) << text;
        if (text.size() < 20) {
            EXPECT_FLOAT_EQ(label->getScaleX(), 1.f) << text;
        } else {
            EXPECT_LT(label->getScaleX(), 1.f) << "the long line was drawn smaller";
        }
    }
}

// A toast waits while something opens over it (a popup on the dialog layer, a cover such as an in-desk
// panel, the full-screen wait of the overlay): hidden, its fades, moves and queue held, and shown again
// with the time it had left once that has gone. A cover that is removed, or hidden, stops counting. The
// request spinner and the reconnect overlay lie under the toasts, which stay.
TEST_F(OverlayTest, AToastWaitsWhileSomethingIsOpenOverIt) {
    auto v = view();
    v->showToast({{"txt", "Buy-in range changed"}, {"time", 1}});
    v->showToast({{"txt", "next"}});
    run(0.25);
    const auto toast = v->shownToasts().at(0);
    const int halfIn = toast->getOpacity();
    ASSERT_GT(halfIn, 0);

    auto popup = eng::Node::create();
    LayerManager::get().DialogLayer->addChild(popup);
    run(0.1);
    EXPECT_FALSE(toast->isVisible()) << "under a popup";
    run(5);
    EXPECT_EQ(toast->getOpacity(), halfIn) << "its fade held";
    EXPECT_EQ(shownTexts(*v), std::vector<std::string>{"Buy-in range changed"}) << "the queue held";
    popup->removeFromParent(true);
    run(0.1);
    EXPECT_TRUE(toast->isVisible());
    run(0.2);
    EXPECT_GT(toast->getOpacity(), halfIn) << "the fade-in goes on";

    auto panel = eng::Node::create();
    LayerManager::get().GameLayer->addChild(panel);
    LayerManager::get().addCover(panel);
    run(0.1);
    EXPECT_FALSE(toast->isVisible()) << "under a panel of the table";
    panel->setVisible(false);
    run(0.1);
    EXPECT_TRUE(toast->isVisible()) << "a hidden panel covers nothing";
    panel->setVisible(true);
    v->showFullWait(std::nullopt);
    panel->removeFromParent(true);
    run(0.1);
    EXPECT_FALSE(toast->isVisible()) << "under the full-screen wait";
    v->addWaitting("waitting...", true);
    v->hideFullWait();
    run(0.1);
    EXPECT_TRUE(toast->isVisible()) << "over the reconnect overlay";
    v->removeWaitting(true);
    run(3);
    EXPECT_TRUE(v->shownToasts().empty()) << "each had its time once shown";
    EXPECT_TRUE(v->queuedToasts().empty());
}

TEST_F(OverlayTest, RemovingToastsDuringAFadeInShowsNothingMore) {
    auto v = view();
    v->showToast({{"txt", "one"}});
    v->showToast({{"txt", "two"}});
    v->showLeftCardToast({{"txt", "Lucy"}});
    run(0.25);
    raise(ET::GLOBAL_REMOVE_TOAST, nlohmann::json::object());
    EXPECT_TRUE(v->shownToasts().empty());
    EXPECT_TRUE(v->queuedToasts().empty());
    run(3);
    EXPECT_TRUE(v->shownToasts().empty()) << "the queued text was not brought in";
    int notices = 0;
    for (const auto& child : v->getChildren()) {
        notices += child->getLocalZOrder() == GlobalView::ZORDER_TOAST;
    }
    EXPECT_EQ(notices, 1) << "the rest-of-board notice is not a toast and stays";
    run(2);
    notices = 0;
    for (const auto& child : v->getChildren()) {
        notices += child->getLocalZOrder() == GlobalView::ZORDER_TOAST;
    }
    EXPECT_EQ(notices, 0) << "it goes after 0.5 + 2 + 2.5 s";
}

TEST_F(OverlayTest, RestOfBoardNoticeNamesThePlayerOnTwoLines) {
    auto v = view();
    v->showLeftCardToast({{"txt", "Lucy"}});
    std::shared_ptr<eng::Node> notice;
    for (const auto& child : v->getChildren()) {
        if (child->getLocalZOrder() == GlobalView::ZORDER_TOAST) {
            notice = child;
        }
    }
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getPosition(), eng::Vec2(375 - 240, 667 + 15));
    std::vector<std::shared_ptr<eng::Label>> labels;
    for (const auto& child : notice->getChildren()) {
        if (auto l = std::dynamic_pointer_cast<eng::Label>(child)) {
            labels.push_back(l);
        }
    }
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0]->getString(), "Lucy");
    EXPECT_EQ(labels[0]->getColor(), eng::Color3B(252, 165, 27));
    EXPECT_EQ(labels[1]->getString(), GameTxt::text("checkpubliccards_look1"));
    EXPECT_FLOAT_EQ(labels[1]->getPositionX(),
                    labels[0]->getPositionX() + labels[0]->getContentSize().width + 5);
    EXPECT_EQ(labels[0]->getPositionY(), 36 + 15);
    EXPECT_EQ(labels[2]->getString(), GameTxt::text("checkpubliccards_look2"));
    EXPECT_EQ(labels[2]->getPosition(), eng::Vec2(240, 36 - 15));
    EXPECT_EQ(labels[2]->getColor(), eng::Color3B(17, 169, 229));
}

TEST_F(OverlayTest, SpinnersAndTheFullScreenWaitSwallowTouchesAndGoAsAsked) {
    auto v = view();
    int below = 0;
    Util::TouchHandlers h;
    h.began = [&](const eng::Touch&) { return ++below > 0; };
    auto table = LayerManager::get().GameLayer;
    table->setContentSize({750, 1334});
    Util::addTouchListener(table, h);
    auto* d = eng::Director::getInstance();
    const auto tap = [d] {
        d->injectTouchBegan({375, 300});
        d->injectTouchEnded({375, 300});
    };

    v->addWaitting("Network recovering...", true);
    v->addWaitting("waitting...", false);
    v->addWaitting("again", false); // already shown
    EXPECT_NE(v->getChildByTag(GlobalView::TAG_RECONNECT), nullptr);
    EXPECT_NE(v->getChildByTag(GlobalView::TAG_WAITTING), nullptr);
    EXPECT_EQ(v->getChildrenCount(), 2u);
    tap();
    EXPECT_EQ(below, 0);
    v->removeWaitting(true);
    v->removeWaitting(false);
    EXPECT_EQ(v->getChildrenCount(), 0u);
    tap();
    EXPECT_EQ(below, 1);

    v->showFullWait(std::nullopt);
    v->showFullWait(std::string("ignored: a wait is up"));
    const auto label = std::dynamic_pointer_cast<eng::Label>(v->getChildByTag(GlobalView::TAG_FULL_WAIT_TXT));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), GameTxt::text("login007"));
    EXPECT_EQ(label->getString(), "The game is preparing");
    tap();
    EXPECT_EQ(below, 1);
    v->hideFullWait();
    EXPECT_EQ(v->getChildByTag(GlobalView::TAG_FULL_WAIT), nullptr);
    EXPECT_EQ(v->getChildByTag(GlobalView::TAG_FULL_WAIT_TXT), nullptr);
    EXPECT_NE(v->getChildByTag(GlobalView::TAG_FULL_WAIT_ANI), nullptr)
        << "the animation goes on the next frame";
    step();
    EXPECT_EQ(v->getChildByTag(GlobalView::TAG_FULL_WAIT_ANI), nullptr);
    tap();
    EXPECT_EQ(below, 2);
}

// The guide comes 3.5 s after it is asked for, is stored as shown, and three touches close it; it is
// not asked for again in the view's life, nor after a restart once stored.
TEST_F(OverlayTest, NewPlayerGuideShowsOnceAndThreeTouchesCloseIt) {
    auto v = view();
    raise(ET::EVT_NEW_PLAYER_GUIDE, nlohmann::json::object());
    run(3.4);
    EXPECT_EQ(v->getChildByTag(GlobalView::TAG_GUIDE), nullptr);
    run(0.2);
    auto guide = std::dynamic_pointer_cast<GuideView>(v->getChildByTag(GlobalView::TAG_GUIDE));
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getPosition(), eng::Vec2(375, 667));
    EXPECT_EQ(guide->getLocalZOrder(), GlobalView::ZORDER_GUIDE);
    EXPECT_TRUE(eng::UserDefault::getInstance().getBoolForKey("is_guided", false));
    auto* d = eng::Director::getInstance();
    for (int step = 1; step <= 3; ++step) {
        EXPECT_EQ(guide->step(), step);
        EXPECT_TRUE(guide->getChildByTag(step)->isVisible());
        EXPECT_TRUE(d->injectTouchBegan({100, 100}));
        d->injectTouchEnded({100, 100});
    }
    EXPECT_EQ(v->getChildByTag(GlobalView::TAG_GUIDE), nullptr);
    v->showNewPlayerGuide();
    run(4);
    EXPECT_EQ(v->getChildByTag(GlobalView::TAG_GUIDE), nullptr) << "once per view";

    // A new run (a new overlay view) finds it stored.
    ModuleManager::get().global->remove();
    ModuleManager::get().global->show();
    raise(ET::EVT_NEW_PLAYER_GUIDE, nlohmann::json::object());
    run(4);
    EXPECT_EQ(view()->getChildByTag(GlobalView::TAG_GUIDE), nullptr);
}

// The reconnect overlay with a toast over it, as a player sees it when the connection drops: the second
// toast has just faded in, the first pushed up and out before it.
TEST_F(OverlayTest, OverlayMatchesTheCheckedInPicture) {
    auto v = view();
    raise(ET::GLOBAL_WAIT_NETREQ, {{"method", "add"}, {"reConnect", 1}, {"txt", GameTxt::text("reConnect")}});
    raise(ET::GLOBAL_TOAST, {{"txt", "Your seat is kept for 3 minutes"}});
    raise(ET::GLOBAL_TOAST, {{"txt", "筹码不足，请补充后继续游戏"}, {"changebg", true}});
    run(1.45); // the second has just finished its fade-in
    ASSERT_EQ(shownTexts(*v), std::vector<std::string>{"筹码不足，请补充后继续游戏"});
    // The spinner is turned to a fixed angle so that the picture does not depend on the frame.
    const auto overlay = v->getChildByTag(GlobalView::TAG_RECONNECT);
    ASSERT_NE(overlay, nullptr);
    const auto spinner = overlay->getChildren().back();
    spinner->stopAllActions();
    spinner->setRotation(0);

    golden::expectMatches(scene, "tests/src/global/golden/overlay.png", "overlay", 375, 667);
}
