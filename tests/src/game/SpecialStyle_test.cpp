// The hand celebration effects over a row of five cards, with the Chinese hand names (the words that
// pick an effect are Chinese), stepped on the hand-stepped clock.
#include "ControlsFixture.h"

#include "modules/game/components/Card.h"
#include "modules/game/components/SpecialStyle.h"

#include "engine/render/Sprite.h"

using table::SpecialStyle;

namespace {

// Five real cards in a row node, on which the effects hang their title and decorations. The tests
// look at the row's tagged child and at the cards' children while time is stepped, and count
// SHARE_HIDE, which goes out only for an own hand that has an effect.
class SpecialStyleTest : public ControlsFixture {
protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        // Has to come before any showSpecialStyle call, because the effect is picked by words in
        // the loaded hand names.
        ASSERT_TRUE(GameTxt::load("cn", readSourceRes));
        row = eng::Node::create();
        view->addChild(row);
        // Keyed out of order on purpose: the places are sorted by x.
        for (int k = 1; k <= 5; ++k) {
            // The first pass makes card5 at x 700 and the last card1 at x 140, so the cards join
            // the row from right to left.
            auto card = table::Card::create();
            card->setPosition(140.f * static_cast<float>(6 - k), 800);
            row->addChild(card);
            cards["card" + std::to_string(6 - k)] = card;
        }
        listen(ET::SHARE_HIDE);
    }
    // Looked up by tag on each call and null once the effect has removed the title, so tests ask
    // again after stepping time.
    std::shared_ptr<eng::Sprite> title() {
        return std::dynamic_pointer_cast<eng::Sprite>(
            row->getChildByTag(SpecialStyle::_SPECIAL_CHARACTER_TAG));
    }
    std::size_t decorations() const {
        std::size_t n = 0;
        for (const auto& [key, card] : cards) {
            n += card->getChildrenCount();
        }
        return n;
    }

    std::shared_ptr<eng::Node> row;
    std::map<std::string, std::shared_ptr<table::Card>> cards;
    SpecialStyle style;
};

TEST_F(SpecialStyleTest, FourOfAKindPopsInAndIsGoneFourSecondsLater) {
    // Taken before the effect starts, since a card may have children of its own; at the end those
    // are gone as well.
    const std::size_t before = decorations();
    style.showSpecialStyle(7, cards, row, true); // "四条(金刚)"
    ASSERT_NE(title(), nullptr);
    EXPECT_EQ(title()->getLocalZOrder(), SpecialStyle::TITLE_Z);
    EXPECT_EQ(count(ET::SHARE_HIDE), 1) << "the own hand";
    EXPECT_EQ(style.places().front().x, 140);
    EXPECT_EQ(style.places().back().x, 700);
    EXPECT_GT(decorations(), before);
    run(0.45);
    EXPECT_FALSE(title()->isVisible());
    run(0.1);
    EXPECT_TRUE(title()->isVisible()) << "the title shows 0.5 s after the start";
    // The steps add up to 3.95 s, just before the end; the next 0.1 s passes the 4 s mark.
    run(3.4);
    ASSERT_NE(title(), nullptr);
    run(0.1);
    EXPECT_EQ(title(), nullptr);
    EXPECT_EQ(decorations(), 0u) << "the cards lose every child";
}

TEST_F(SpecialStyleTest, TheNamePicksTheEffect) {
    struct Row {
        int type;
        const char* titleKey; // nullptr: nothing shown
    };
    const Row rows[] = {{6, "calabash_3"},         {8, "flush_character"}, {9, "royalFlush_2"},
                        {7, "kingkong_character"}, {1, nullptr},           {4, nullptr}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.type);
        style.showSpecialStyle(r.type, cards, row, false);
        run(2);
        const auto t = title();
        // A title node is there even for a hand without an effect; it just stays invisible.
        ASSERT_NE(t, nullptr);
        if (r.titleKey) {
            EXPECT_TRUE(t->isVisible());
            EXPECT_EQ(t->getSpriteFrame() ? t->getSpriteFrame()->name : std::string(),
                      GameRes::path(r.titleKey));
        } else {
            EXPECT_FALSE(t->isVisible());
            // Holds because the rows before have run to their end and cleared the cards, so the
            // rows without an effect have to stay last.
            EXPECT_EQ(decorations(), 0u);
        }
        // Together with the 2 s above this passes the 4 s end, so no effect reaches into the next
        // row.
        run(2.1);
        EXPECT_EQ(title(), nullptr);
    }
    EXPECT_EQ(count(ET::SHARE_HIDE), 0) << "not the own hand";
}

TEST_F(SpecialStyleTest, APairShowsNothingButTheCardsAreClearedAllTheSame) {
    // Stands for anything left on a card; the clearing after 4 s takes it too, though a pair adds
    // nothing itself.
    cards["card3"]->addChild(eng::Node::create());
    style.showSpecialStyle(1, cards, row, true);
    EXPECT_EQ(count(ET::SHARE_HIDE), 0);
    run(4.1);
    EXPECT_EQ(decorations(), 0u);
}

TEST_F(SpecialStyleTest, NothingWithoutTheSecondCardOrAHandType) {
    // A copy of the map, so the fixture's own set keeps card2 for the second call.
    auto four = cards;
    four.erase("card2");
    style.showSpecialStyle(7, four, row, true);
    style.showSpecialStyle(std::nullopt, cards, row, true);
    EXPECT_EQ(title(), nullptr);
    EXPECT_EQ(count(ET::SHARE_HIDE), 0);
    // No action on the row means that the delayed clearing was not started either.
    EXPECT_EQ(row->getNumberOfRunningActions(), 0u);
}

} // namespace
