// The in-desk panel host on a bare table view with the clock stepped by hand: where each panel starts,
// what slides and when, what arrives and what is removed on arrival, the requests dropped during a
// slide, the refreshes of open panels and the stand-in panel for names not yet made.
#include "ViewRestFixture.h"

#include "core/ET.h"
#include "modules/game/oxacomponents/PlaceholderPanel.h"

#include <gtest/gtest.h>

using nlohmann::json;

namespace {

namespace P = InDeskPanelName;

// Adds one lookup to the fixture. Presence is read straight from the view's own map of open
// panels, so a panel counts as open from the request on, even while it is still sliding in.
class GameViewHelperTest : public ViewRestFixture {
protected:
    // Uses find and not operator[], since an inserted empty entry would upset the size and empty
    // checks on the same map. A name that isn't open yields null.
    std::shared_ptr<InDeskPanel> panel(const char* name) {
        const auto it = view->m_handlerInDesk.find(name);
        return it != view->m_handlerInDesk.end() ? it->second : nullptr;
    }
};

} // namespace

// Follows one chain of slides, each starting from the place where the last one ended. A panel's
// place on screen is its own position plus the view's, so an arrived panel adds up to zero: 150
// with -150, then 500 with -500.
TEST_F(GameViewHelperTest, QuickMenuThenTheChartThenBackSlideAsTheGeometrySays) {
    view->openViewInDesk(P::right, json{{"animation", true}});
    const auto right = panel(P::right);
    ASSERT_TRUE(right);
    EXPECT_TRUE(std::dynamic_pointer_cast<PlaceholderPanel>(right))
        << "a labelled stand-in until the panel exists";
    EXPECT_EQ(right->getParent(), view.get());
    EXPECT_EQ(right->getLocalZOrder(), GameView::ZORDER_DIALOG);
    EXPECT_EQ(right->getPosition(), eng::Vec2(150, 0));
    EXPECT_TRUE(view->getIsLoaddingInDesk());
    // The slide ends at 0.13 s, so 0.12 falls just before its end and the next 0.02 just after it.
    // The other waits of 0.14 s cover one whole slide.
    run(0.12);
    EXPECT_TRUE(view->getIsLoaddingInDesk()) << "0.03 s wait and 0.1 s move";
    run(0.02);
    EXPECT_FALSE(view->getIsLoaddingInDesk());
    EXPECT_EQ(view->getPosition(), eng::Vec2(-150, 0));

    view->openViewInDesk(P::cardType);
    const auto chart = panel(P::cardType);
    ASSERT_TRUE(chart);
    // The view still stands at -150, so the chart starts at 500 on screen. The panel then moves by
    // 150 and the view by 350, which together bring it to 0.
    EXPECT_EQ(chart->getPosition(), eng::Vec2(650, 0));
    run(0.14);
    EXPECT_EQ(chart->getPosition(), eng::Vec2(500, 0));
    EXPECT_EQ(view->getPosition(), eng::Vec2(-500, 0));
    EXPECT_FALSE(panel(P::right)) << "the quick menu goes on arrival, without a slide";
    // The local pointer keeps the removed panel alive, so its missing parent can still be checked
    // after the map has let go of it.
    EXPECT_FALSE(right->getParent());
    EXPECT_FALSE(view->getIsLoaddingInDesk());

    // The chart's return button: the quick menu comes back from (650, 0), the chart goes on arrival.
    view->openViewInDesk(P::right);
    const auto back = panel(P::right);
    ASSERT_TRUE(back);
    // With the view at -500 this is 150 on screen, and it ends at 150 - 150 = 0.
    EXPECT_EQ(back->getPosition(), eng::Vec2(650, 0));
    run(0.14);
    EXPECT_EQ(back->getPosition(), eng::Vec2(150, 0));
    EXPECT_EQ(view->getPosition(), eng::Vec2(-150, 0));
    EXPECT_FALSE(panel(P::cardType));

    // Closing slides as well, so the map and the view's position are read only after the wait.
    view->removeViewInDesk(P::right);
    run(0.14);
    EXPECT_EQ(view->getPosition(), eng::Vec2(0, 0)) << "closing brings the table back";
    EXPECT_TRUE(view->m_handlerInDesk.empty());
    EXPECT_FALSE(view->getIsLoaddingInDesk());
}

// Covers two different refusals: a request made while a slide runs, and a request that the open
// panel itself rules out when nothing moves.
TEST_F(GameViewHelperTest, RequestsDuringASlideAndTheGatesAreDropped) {
    view->openViewInDesk(P::chat);
    run(0.05);
    view->openViewInDesk(P::face, json{{"animation", true}});
    EXPECT_FALSE(panel(P::face)) << "a request 0.05 s later is dropped";
    // Brings the total to 0.15 s, past the end of the chat's slide, so the requests below meet a
    // view at rest.
    run(0.1);
    EXPECT_EQ(view->getPosition(), eng::Vec2(500, 0));

    view->openViewInDesk(P::profit);
    view->openViewInDesk(P::invite);
    EXPECT_FALSE(panel(P::profit));
    EXPECT_FALSE(panel(P::invite)) << "neither opens while a panel is open";
    view->openViewInDesk("nope");
    // The one entry is the chat; neither the refused panels nor the unknown name left anything in
    // the map.
    EXPECT_EQ(view->m_handlerInDesk.size(), 1u);

    view->removeViewInDesk(P::chat);
    run(0.14);
    view->openViewInDesk(P::profit);
    ASSERT_TRUE(panel(P::profit));
    run(0.14);
    view->openViewInDesk(P::chat, json{{"nick", "Bob"}});
    EXPECT_TRUE(panel(P::chat)) << "the chat opens over the statistics";
}

// Recording panels log the calls they receive. Comparing the whole log, and not just its last
// entry, also proves that no further call was made.
TEST_F(GameViewHelperTest, OpenPanelsTakeTheirDataAndTheRecordsRefreshWithoutSliding) {
    const auto chat = recordPanel(P::chat);
    const auto records = recordPanel(P::record);
    const auto chart = recordPanel(P::cardType);
    view->openViewInDesk(P::chat);
    run(0.14);
    view->openViewInDesk(P::chat, json{{"nick", "Bob"}});
    // The log holds this single entry, so the first opening, which carried no data, made no call
    // on the panel.
    EXPECT_EQ(chat->calls, (std::vector<std::string>{R"(updateWithData {"nick":"Bob"})"}));
    view->removeViewInDesk(P::chat);
    run(0.14);
    EXPECT_EQ(chat->calls.back(), "remove");

    // The third argument is the records answer. Even an empty one opens the panel and is handed to
    // it.
    view->openViewInDesk(P::record, nullptr, {});
    run(0.14);
    EXPECT_EQ(records->calls, (std::vector<std::string>{"update answer"}));
    EXPECT_EQ(records->getPosition(), eng::Vec2(500, 0));
    // With the panel already open, the same request takes another path: a page refresh in place of
    // a full update.
    view->openViewInDesk(P::record, nullptr, {});
    EXPECT_EQ(records->calls.back(), "updatePageByGame");
    EXPECT_FALSE(view->getIsLoaddingInDesk()) << "nothing slides";
    EXPECT_EQ(host->count("updateRecordInDeskRoundID"), 2) << "every answer joins the page list";

    // The chart marks the row of the own hand: its type plus one; a fold (-1) marks none.
    desk().play_info.max_cards_formation = 4;
    view->openViewInDesk(P::cardType);
    // The formation is 4, so the chart is told 4 + 1 = 5. Further down, -1 gives 0, which matches
    // no row.
    EXPECT_EQ(chart->calls, (std::vector<std::string>{"update 5"}));
    run(0.14);
    EXPECT_TRUE(panel(P::record)) << "the chart's arrival removes only the quick menu";
    view->removeViewInDesk(P::cardType);
    run(0.14);
    desk().play_info.max_cards_formation = -1;
    view->openViewInDesk(P::cardType);
    EXPECT_EQ(chart->calls.back(), "update 0");
}

// Each of the three answers reaches the host, but what the panel sees depends on the moment:
// dropped, opened, then refreshed in the middle of a slide.
TEST_F(GameViewHelperTest, ARecordsAnswerDuringASlideIsNotShownButJoinsThePageList) {
    const auto records = recordPanel(P::record);
    view->openViewInDesk(P::chat);
    view->openViewInDesk(P::record, nullptr, {});
    EXPECT_FALSE(panel(P::record)) << "dropped: the chat is sliding in";
    EXPECT_EQ(host->count("updateRecordInDeskRoundID"), 1) << "its hand ids still join the page list";
    run(0.14);
    view->removeViewInDesk(P::chat);
    run(0.14);

    view->openViewInDesk(P::record, nullptr, {});
    run(0.14);
    view->openViewInDesk(P::cardType);
    // No time passes after the chart's request, so this answer arrives while the chart is still
    // sliding.
    view->openViewInDesk(P::record, nullptr, {});
    EXPECT_EQ(host->count("updateRecordInDeskRoundID"), 3);
    EXPECT_EQ(records->calls, (std::vector<std::string>{"update answer", "updatePageByGame"}))
        << "the open records panel takes the new page count while the chart slides";
    // The one running action is the chart's slide; a second slide would make it 2.
    EXPECT_EQ(view->getNumberOfRunningActions(), 1u) << "the answer starts no slide of its own";
}

TEST_F(GameViewHelperTest, TheEmoticonsOpenStillThenLiftAndTheButtonOpensThemAtRest) {
    std::vector<json> appear;
    ko::event().addEvent(ET::FACE_APPEAR_ANIMATION,
                         [&](const std::any& p) { appear.push_back(*std::any_cast<json>(&p)); });
    // The panel waits 300 below a view at rest, out of sight. The later request lifts the view by
    // 300, and -300 + 300 puts the panel at 0.
    view->openViewInDesk(P::face, json{{"animation", false}});
    const auto face = panel(P::face);
    ASSERT_TRUE(face);
    EXPECT_EQ(face->getPosition(), eng::Vec2(0, -300));
    EXPECT_FALSE(view->getIsLoaddingInDesk()) << "nothing moves";
    view->openViewInDesk(P::face, json{{"animation", true}});
    EXPECT_EQ(panel(P::face), face) << "reused";
    run(0.14);
    EXPECT_EQ(view->getPosition(), eng::Vec2(0, 300));
    EXPECT_TRUE(appear.empty()) << "the pull says how far the emoticons rise";
    view->removeViewInDesk(P::face);
    run(0.14);

    // Null data differs from an explicit animation flag: the view slides as before, but the appear
    // event is sent too.
    view->openViewInDesk(P::face, nullptr); // the emoticon button
    run(0.14);
    EXPECT_EQ(view->getPosition(), eng::Vec2(0, 300));
    // Asserted and not merely expected, because the next line indexes the list.
    ASSERT_EQ(appear.size(), 1u);
    EXPECT_EQ(appear[0]["distance"], 10000) << "every emoticon at rest and tappable";
}

// The recorders exist from the start, yet they hear nothing until the view has opened them.
TEST_F(GameViewHelperTest, ThePanelRefreshesOfTheViewReachOnlyOpenPanels) {
    const auto stats = recordPanel(P::profit);
    const auto quick = recordPanel(P::right);
    view->updateProfitData();
    view->updateRightInDesk();
    EXPECT_TRUE(stats->calls.empty());
    EXPECT_TRUE(quick->calls.empty());
    view->openViewInDesk(P::profit);
    run(0.14);
    view->updateProfitData();
    EXPECT_EQ(stats->calls, (std::vector<std::string>{"updateWithData null"}));
    view->removeViewInDesk(P::profit);
    run(0.14);
    view->openViewInDesk(P::right, json{{"animation", true}});
    // Called with no wait after the opening, so a panel that is still sliding in is refreshed too.
    view->updateRightInDesk();
    EXPECT_EQ(quick->calls, (std::vector<std::string>{"updateShareBtn"}));
}

TEST_F(GameViewHelperTest, TheStandInShowsItsNameWhereThePanelComesIntoSightAndATapClosesIt) {
    int removed = 0;
    // Counts the close request that the tap sends out. The test looks at this event, not at the
    // panel leaving the map.
    ko::event().addEvent(ET::REMOVE_VIEW_INVITE_IN_DESK, [&] { ++removed; });
    view->openViewInDesk(P::invite);
    run(0.14);
    // The cast gives null both for a missing panel and for one of another type, so one assertion
    // covers both.
    const auto invite = std::dynamic_pointer_cast<PlaceholderPanel>(panel(P::invite));
    ASSERT_TRUE(invite);
    EXPECT_EQ(invite->panelName(), "invite");
    // On screen the content lies at the panel's place plus the view's, after the slide: x 250 to 750.
    const auto area = PlaceholderPanel::contentArea(P::invite);
    EXPECT_EQ(view->getPositionX() + invite->getPositionX() + area.getMinX(), 250);
    EXPECT_EQ(view->getPositionX() + invite->getPositionX() + area.getMaxX(), 750);
    // x 500 is the middle of the span from 250 to 750, so the tap lands on the content only once
    // the slide is over.
    eng::Director::getInstance()->injectTap({500, 600});
    EXPECT_EQ(removed, 1);
}
