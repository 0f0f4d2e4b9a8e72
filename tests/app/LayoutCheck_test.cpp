// The play driver's layout check on small scenes built here, as the table's are: a "GameLayer" holding
// a list whose rows were pushed since the last draw and scroll partly and wholly out of the screen, and
// nodes inside a clipping node that cuts away what would lie outside the screen or over a label. A node
// counts only where it shows; what shows is still checked.
#include "app/driver/LayoutCheck.h"

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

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
