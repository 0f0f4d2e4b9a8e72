// The play driver's layout check on small scenes built here, as the table's are: a "GameLayer" holding
// a list whose rows were pushed since the last draw and scroll partly and wholly out of the screen, and
// nodes inside a clipping node that cuts away what would lie outside the screen or over a label. A node
// counts only where it shows; what shows is still checked.
// The rules beside the clipping, on scenes laid out as the table lays out its own (a game layer with the
// table's root, seats named as the layout names them, the overlay layer with a toast): each fault the
// check must see, beside the same scene with the fault mended.
#include "app/driver/LayoutCheck.h"

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class LayoutCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director::getInstance()->reset();
        root = eng::Node::create();
        table = eng::Node::create();
        table->setName("GameLayer");
        root->addChild(table);
    }
    void TearDown() override { eng::Director::getInstance()->reset(); }

    static std::shared_ptr<eng::ui::Text> text(const std::string& s, float x, float y) {
        auto t = eng::ui::Text::create(s, "", 20);
        t->setPosition({x, y});
        return t;
    }
    // A card of the table's size at (x, y), its centre.
    static std::shared_ptr<eng::Sprite> card(float x, float y) {
        auto c = eng::Sprite::create();
        c->setName("Card");
        c->setContentSize({84, 113});
        c->setPosition({x, y});
        return c;
    }
    std::vector<std::string> check() { return layout.check(root); }

    std::shared_ptr<eng::Node> root, table;
    LayoutCheck layout;
};

std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& l : lines) {
        all += l + "\n";
    }
    return all;
}

// --- the rules ---

namespace rules {

using NodePtr = std::shared_ptr<eng::Node>;

NodePtr box(const std::string& name, float x, float y, float w, float h) {
    auto n = eng::Node::create();
    n->setName(name);
    n->setAnchorPoint({0, 0});
    n->setPosition(x, y);
    n->setContentSize({w, h});
    return n;
}

std::shared_ptr<eng::Label> label(const std::string& text, float x, float y, float w, float h) {
    auto l = eng::Label::createWithSystemFont(text, "", 20, eng::Size(w, h));
    l->setAnchorPoint({0, 0});
    l->setPosition(x, y);
    return l;
}

std::shared_ptr<eng::Sprite> sprite(const std::string& name, float x, float y, float w, float h) {
    auto s = eng::Sprite::create();
    s->setName(name);
    s->setAnchorPoint({0, 0});
    s->setPosition(x, y);
    s->setContentSize({w, h});
    return s;
}

// The scene of the running table: GameLayer/playGame_root (the whole screen) and the overlay layer.
struct Fixture {
    std::shared_ptr<eng::Scene> scene = eng::Scene::create();
    NodePtr table = box("playGame_root", 0, 0, 750, 1334);
    NodePtr overlay = box("Global", 0, 0, 750, 1334);
    Fixture() {
        auto game = box("GameLayer", 0, 0, 750, 1334);
        game->addChild(table);
        scene->addChild(game);
        scene->addChild(overlay);
    }
    // A seat of 130 x 180 at (x, y).
    NodePtr seat(float x, float y) {
        auto s = box("right_user", x, y, 130, 180);
        table->addChild(s, 2);
        return s;
    }
    std::vector<std::string> faults() {
        LayoutCheck check;
        return check.check(scene);
    }
};

struct Row {
    const char* what;
    std::function<void(Fixture&)> build;
    // A word of the one fault line expected, or null for none.
    const char* fault;
};

std::vector<Row> rows() {
    return {
        {"a toast over the pot label",
         [](Fixture& f) {
             f.table->addChild(label("Pot: 300", 255, 760, 240, 40));
             auto toast = box("toast", 75, 712, 600, 64);
             toast->addChild(sprite("", 0, -4, 600, 72));
             toast->addChild(label("Straddle is off", 200, 18, 200, 30));
             auto view = box("", 0, 0, 750, 1334);
             view->addChild(toast);
             f.overlay->addChild(view);
         },
         "toast"},
        {"a toast between the board and the raised pot label",
         [](Fixture& f) {
             f.table->addChild(label("Pot: 300", 255, 782, 240, 40));
             auto toast = box("toast", 75, 712, 600, 64);
             toast->addChild(sprite("", 0, -4, 600, 72));
             auto view = box("", 0, 0, 750, 1334);
             view->addChild(toast);
             f.overlay->addChild(view);
         },
         nullptr},
        {"a toast over a seat's shown card",
         [](Fixture& f) {
             f.seat(622, 664)->addChild(box("Card", 18, 60, 60, 84), 1);
             auto toast = box("toast", 75, 712, 600, 72);
             toast->addChild(sprite("", 0, 0, 600, 72));
             auto view = box("", 0, 0, 750, 1334);
             view->addChild(toast);
             f.overlay->addChild(view);
         },
         "card"},
        {"a toast beside a seat's shown card",
         [](Fixture& f) {
             f.seat(622, 664)->addChild(box("Card", 18, 60, 60, 84), 1);
             auto toast = box("toast", 135, 712, 480, 72);
             toast->addChild(sprite("", 0, 0, 480, 72));
             auto view = box("", 0, 0, 750, 1334);
             view->addChild(toast);
             f.overlay->addChild(view);
         },
         nullptr},
        {"the table's waiting label under a toast",
         [](Fixture& f) {
             f.table->addChild(label("The game is paused", 264, 695, 222, 30));
             auto toast = box("toast", 75, 712, 600, 72);
             toast->addChild(sprite("", 0, 1, 600, 70));
             auto view = box("", 0, 0, 750, 1334);
             view->addChild(toast);
             f.overlay->addChild(view);
         },
         "toast"},
        {"the waiting label in the pot label's place, a two-line toast under it clear of the board",
         [](Fixture& f) {
             f.table->addChild(label("The game is paused", 264, 787, 222, 30));
             f.table->addChild(box("Card", 327, 538, 96, 134), 1);
             auto toast = box("toast", 135, 694, 480, 72);
             toast->addChild(sprite("", 0, -14, 480, 100));
             toast->addChild(label("Buy-in range changed to 1-4\n hundred big blinds", 90, 6, 300, 60));
             auto view = box("", 0, 0, 750, 1334);
             view->addChild(toast);
             f.overlay->addChild(view);
         },
         nullptr},
        {"a popup's amount under a toast",
         [](Fixture& f) {
             auto popup = box("supply", 40, 360, 670, 620);
             popup->addChild(label("20,000", 40, 350, 80, 24));
             auto dialogs = box("DialogLayer", 0, 0, 750, 1334);
             dialogs->addChild(popup);
             f.scene->addChild(dialogs);
             auto toast = box("toast", 75, 700, 600, 64);
             toast->addChild(sprite("", 0, 0, 600, 64));
             auto view = box("", 0, 0, 750, 1334);
             view->addChild(toast);
             f.overlay->addChild(view);
         },
         "toast"},
        {"a button that shows an amount alone",
         [](Fixture& f) {
             auto button = eng::ui::Button::create();
             button->setContentSize({240, 64});
             button->setPosition(375, 725);
             button->addChild(label("5", 110, 20, 20, 24));
             f.table->addChild(button);
         },
         "no word"},
        {"a button that says what the amount buys",
         [](Fixture& f) {
             auto button = eng::ui::Button::create();
             button->setContentSize({240, 64});
             button->setPosition(375, 725);
             button->addChild(label("5", 150, 8, 20, 24));
             button->addChild(label("Rest of the board", 30, 36, 180, 24));
             f.table->addChild(button);
         },
         nullptr},
        {"the dealer button under a seat drawn after it",
         [](Fixture& f) {
             f.table->addChild(box("Dealer", 600, 1050, 36, 36), 0);
             f.seat(622, 982);
         },
         "covered"},
        {"the dealer button on a card",
         [](Fixture& f) {
             f.table->addChild(box("Card", 400, 60, 120, 168), 1);
             f.table->addChild(box("Dealer", 480, 200, 36, 36), 3);
         },
         "lies over"},
        {"the dealer button beside a seat",
         [](Fixture& f) {
             f.table->addChild(box("Dealer", 580, 1050, 36, 36), 0);
             f.seat(622, 982);
         },
         nullptr},
        {"a seat's hand name of two lines under its bottom edge",
         [](Fixture& f) { f.seat(412, 1104)->addChild(label("Three of\na kind", 15, -6, 100, 46)); },
         "bottom edge"},
        {"a WIN frame crossed by its seat's card",
         [](Fixture& f) {
             auto s = f.seat(310, 80);
             s->addChild(box("Card", 50, -40, 120, 168), 1);
             s->addChild(sprite("pop_win", -12, -12, 154, 204), 9);
         },
         "crosses"},
        {"a WIN frame still pulsing in, half its size: judged once it has settled",
         [](Fixture& f) {
             auto s = f.seat(310, 80);
             s->addChild(box("Card", 5, 6, 120, 168), 1);
             auto frame = sprite("pop_win", 30, 40, 77, 102);
             frame->setOpacity(100);
             s->addChild(frame, 9);
         },
         nullptr},
        {"a pot's amount drawn over its own chips",
         [](Fixture& f) {
             auto pot = box("", 300, 800, 0, 0);
             auto chips = box("chips", -22, 0, 44, 32);
             chips->addChild(sprite("", 0, 0, 44, 32));
             pot->addChild(chips, 2);
             pot->addChild(label("1,500", 18, 5, 60, 24), 3);
             f.table->addChild(pot);
         },
         "chip"},
        {"a pot's amount beside its chips",
         [](Fixture& f) {
             auto pot = box("", 300, 800, 0, 0);
             auto chips = box("chips", -22, 0, 44, 32);
             chips->addChild(sprite("", 0, 0, 44, 32));
             pot->addChild(chips, 2);
             pot->addChild(label("1,500", 26, 5, 60, 24), 3);
             f.table->addChild(pot);
         },
         nullptr},
        {"the own stack amount over the own chip heap, as tall as the stack lay over it",
         [](Fixture& f) {
             auto own = f.seat(310, 100);
             own->addChild(sprite("img_chip_heap", 17, 150, 96, 40), 2);
             own->addChild(label("19,800", 30, 168, 70, 24), 3);
         },
         "chip"},
        {"the own stack amount above a heap as low as the room under its background",
         [](Fixture& f) {
             auto own = f.seat(310, 100);
             own->addChild(sprite("img_chip_heap", 17, 150, 96, 15), 2);
             own->addChild(label("19,800", 30, 168, 70, 24), 3);
         },
         nullptr},
        {"the own stack's background left empty above the cards while the hand name shows under them",
         [](Fixture& f) {
             auto own = f.seat(310, 100);
             own->addChild(sprite("img_chip_heap", 17, 150, 96, 15), 2);
             own->addChild(sprite("img_gold_bg", 3, 165, 124, 30), 3);
             own->addChild(label("One Pair", 15, 8, 100, 24), 3);
         },
         "empty background"},
        {"a seat's hand name on its stack background, in the stack's place",
         [](Fixture& f) {
             auto s = f.seat(622, 982);
             s->addChild(sprite("img_gold_bg", 3, 5, 124, 30), 3);
             s->addChild(label("One Pair", 15, 8, 100, 24), 3);
         },
         nullptr},
        {"the all-in notice over a lower side seat",
         [](Fixture& f) {
             f.seat(2, 349);
             auto notice = box("riskTips", 0, 0, 750, 1334);
             notice->addChild(box("bg", 65, 275, 620, 140));
             f.table->addChild(notice, 5000);
         },
         "covers"},
        {"the all-in notice over the own seat's all-in mark",
         [](Fixture& f) {
             f.table->addChild(box("UserAllIn", 320, 274, 110, 43), 3);
             auto notice = box("riskTips", 0, 0, 750, 1334);
             notice->addChild(box("bg", 139, 307, 472, 106));
             f.table->addChild(notice, 5000);
         },
         "covers"},
        {"the all-in notice between the lower side seats, above the own all-in mark",
         [](Fixture& f) {
             f.seat(2, 349);
             f.table->addChild(box("UserAllIn", 320, 274, 110, 43), 3);
             auto notice = box("riskTips", 0, 0, 750, 1334);
             notice->addChild(box("bg", 139, 320, 472, 94));
             f.table->addChild(notice, 5000);
         },
         nullptr},
        {"a WIN frame round its seat's cards",
         [](Fixture& f) {
             auto s = f.seat(310, 80);
             s->addChild(box("Card", 5, 6, 120, 168), 1);
             s->addChild(sprite("pop_win", -12, -12, 154, 204), 9);
         },
         nullptr},
        {"a WIN frame whose bottom edge runs across the own hand name under the cards",
         [](Fixture& f) {
             auto s = f.seat(310, 80);
             s->addChild(label("One Pair", 15, -70, 100, 26), 0);
             s->addChild(sprite("pop_win", -12, -60, 154, 260), 9);
         },
         "crossed by the edge"},
        {"a WIN frame round the own hand name too",
         [](Fixture& f) {
             auto s = f.seat(310, 80);
             s->addChild(label("One Pair", 15, -70, 100, 26), 0);
             s->addChild(sprite("pop_win", -12, -80, 154, 280), 9);
         },
         nullptr},
        {"a seat drawn after a label that runs across its edge",
         [](Fixture& f) {
             f.table->addChild(label("+3358", 380, 240, 100, 30), 1);
             f.seat(420, 80);
         },
         "crossed by the edge"},
        {"a seat's turn countdown under its two dealt cards drawn small",
         [](Fixture& f) {
             auto s = f.seat(620, 660);
             s->addChild(label("16", 48, 72, 34, 36), 2);
             s->addChild(sprite("img_double_small_poker", 10, 43, 44, 46), 5);
         },
         "covered"},
        {"a seat's turn countdown beside its two dealt cards drawn small",
         [](Fixture& f) {
             auto s = f.seat(620, 660);
             s->addChild(label("16", 48, 72, 34, 36), 2);
             s->addChild(sprite("img_double_small_poker", 2, 43, 44, 46), 5);
         },
         nullptr},
        {"a middle seat's bet of five digits on its action tag",
         [](Fixture& f) {
             auto s = f.seat(620, 660);
             s->addChild(sprite("status_tag", -20, 116, 86, 30), 3);
             s->addChild(label("10,000", -76, 110, 60, 25), 5);
         },
         "lies over"},
        {"a middle seat's bet of five digits clear of its action tag",
         [](Fixture& f) {
             auto s = f.seat(620, 660);
             s->addChild(sprite("status_tag", -20, 116, 86, 30), 3);
             s->addChild(label("10,000", -95, 110, 60, 25), 5);
         },
         nullptr},
        {"a seat's box with no background frames nothing",
         [](Fixture& f) {
             auto own = eng::ui::Layout::create();
             own->setName("left_user");
             own->setContentSize({130, 180});
             own->setPosition({310, 100});
             f.table->addChild(own, 2);
             f.table->addChild(label("+3358", 280, 240, 100, 30), 1);
         },
         nullptr},
    };
}

class LayoutCheckRulesTest : public ::testing::Test {
protected:
    void SetUp() override { eng::Director::getInstance()->reset(); }
    void TearDown() override { eng::Director::getInstance()->reset(); }
};

TEST_F(LayoutCheckRulesTest, SeesEachFaultAndNotItsMend) {
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.what);
        Fixture f;
        row.build(f);
        const auto lines = f.faults();
        if (!row.fault) {
            EXPECT_TRUE(lines.empty()) << (lines.empty() ? "" : lines.front());
            continue;
        }
        ASSERT_EQ(lines.size(), 1u) << (lines.empty() ? "no fault" : lines.front());
        EXPECT_NE(lines.front().find(row.fault), std::string::npos) << lines.front();
    }
}

TEST_F(LayoutCheckRulesTest, CountsChecksAndFaults) {
    Fixture f;
    f.table->addChild(label("Pot: 300", 255, 760, 240, 40));
    f.table->addChild(box("Card", 300, 750, 96, 134), 1);
    LayoutCheck check;
    EXPECT_EQ(check.check(f.scene).size(), 1u);
    EXPECT_EQ(check.check(f.scene).size(), 1u);
    EXPECT_EQ(check.summary(), "layout checks 2, faults 2");
}

// Told where the scene stood the frame before, the check judges what rests: a panel sliding in with
// its tip cut by the screen's right edge is in flight, and so is a card just made at the deck over the
// pot label; the same tip resting cut, and the card landed there, are faults.
TEST_F(LayoutCheckRulesTest, JudgesWhatRestsNotWhatIsInFlight) {
    Fixture f;
    auto panel = box("InviteInDesk", 420, 0, 500, 1334);
    panel->addChild(label("Invite your friends to the desk", 20, 1240, 460, 34));
    f.table->addChild(panel, 5);
    f.table->addChild(label("Pot: 300", 255, 760, 240, 40));
    LayoutCheck check;
    check.observe(f.scene);
    panel->setPosition(300, 0);
    f.table->addChild(box("Card", 300, 750, 96, 134), 1);
    EXPECT_EQ(joined(check.check(f.scene)), "");

    check.observe(f.scene);
    const auto rested = check.check(f.scene);
    ASSERT_EQ(rested.size(), 2u) << joined(rested);
    EXPECT_NE(
        joined(rested).find("\"Invite your friends to the desk\" (320,1240 460x34) lies outside the screen"),
        std::string::npos)
        << joined(rested);
    EXPECT_NE(joined(rested).find("\"Pot: 300\" (255,760 240x40) is covered by"), std::string::npos)
        << joined(rested);
    EXPECT_NE(joined(rested).find("Card/card"), std::string::npos) << joined(rested);

    // At rest inside the screen, the tip is no fault.
    panel->setPosition(250, 0);
    check.observe(f.scene);
    EXPECT_EQ(check.check(f.scene).size(), 1u);
}

// The all-in notice opens at rest: shot in the frame it first shows, it is judged then. Over a second
// run's cards (from y 399 since the board stands lower) the 94-point notice at y 320 is a fault; the
// 82-point notice at y 317 clears them and the own ALL IN mark under it.
TEST_F(LayoutCheckRulesTest, AnAllInNoticeIsJudgedFromTheFrameItOpens) {
    for (const auto& [height, fault] : {std::pair{94.f, true}, std::pair{82.f, false}}) {
        SCOPED_TRACE(height);
        Fixture f;
        f.table->addChild(box("Card", 423, 399, 96, 134), 2);
        f.table->addChild(box("UserAllIn", 320, 274, 110, 43), 3);
        LayoutCheck check;
        check.observe(f.scene);
        auto notice = box("riskTips", 0, 0, 750, 1334);
        notice->addChild(box("bg", 139, height == 94 ? 320 : 317, 472, height));
        f.table->addChild(notice, 5000);
        const auto lines = check.check(f.scene);
        EXPECT_EQ(lines.size(), fault ? 1u : 0u) << joined(lines);
        if (fault) {
            EXPECT_NE(joined(lines).find("(139,320 472x94) covers GameLayer/playGame_root/Card/card"), std::string::npos)
                << joined(lines);
        }
    }
}

} // namespace rules

} // namespace

// Three rows of 120 in a list 200 high at the screen's bottom edge, pushed after the last draw: the list
// lays them out from its top, so the first shows whole, the second only above the screen's edge and the
// third lies below it, wholly clipped. Only the first row's label under a card of its own row is a fault.
TEST_F(LayoutCheckTest, AListedRowCountsOnlyWhereItShowsOnceTheListIsLaidOut) {
    auto list = eng::ui::ListView::create();
    list->setContentSize({300, 200});
    list->setPosition({100, 0});
    table->addChild(list);
    for (const char* name : {"row one", "row two", "row three"}) {
        auto row = eng::ui::Layout::create();
        row->setContentSize({300, 120});
        row->addChild(text(name, 150, 60));
        list->pushBackCustomItem(row);
    }
    list->getItem(0)->addChild(card(150, 60));

    const auto lines = check();
    ASSERT_EQ(lines.size(), 1u) << joined(lines);
    EXPECT_NE(lines[0].find("label \"row one\""), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("is covered by"), std::string::npos) << lines[0];
    EXPECT_EQ(layout.summary(), "layout checks 1, faults 1");
}

// A clipping node showing x 600 to 750 of the screen, y 500 to 800: a label running past the screen's
// edge inside it and a card wholly beyond the edge are no fault, nor is a card whose cut-away part alone
// lies over a label of the table; a label over that card's shown part is.
TEST_F(LayoutCheckTest, AClippingNodeHidesWhatItCutsAway) {
    auto clip = eng::ClippingNode::create(eng::Rect(0, 0, 150, 300));
    clip->setPosition({600, 500});
    table->addChild(clip);
    auto wide = text("a label far wider than the clip it stands in", 0, 250);
    wide->setAnchorPoint({0, 0.5f});
    clip->addChild(wide);
    clip->addChild(card(250, 150));
    // Drawn from x 538 to 622 of the screen: only 600 to 622 shows.
    clip->addChild(card(-20, 60));
    table->addChild(text("cut", 560, 560));
    EXPECT_EQ(joined(check()), "");

    table->addChild(text("shown", 615, 600));
    const auto lines = check();
    ASSERT_EQ(lines.size(), 1u) << joined(lines);
    EXPECT_NE(lines[0].find("label \"shown\""), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("card (600,"), std::string::npos) << lines[0];
}
