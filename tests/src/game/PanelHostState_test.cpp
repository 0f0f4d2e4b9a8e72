// The panel host's rules as rows: which requests are dropped, ignored, refreshed or opened, and where
// each panel starts and what slides.
#include "modules/game/PanelHostState.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using V = PanelHostState::Verdict;

// An absent point becomes "-", so a row can tell "this does not move" from a move to (0,0).
// Coordinates are cut to whole numbers, which means a fraction would not show up in a comparison.
std::string pt(const std::optional<eng::Vec2>& p) {
    return p ? "(" + std::to_string(static_cast<int>(p->x)) + "," + std::to_string(static_cast<int>(p->y)) +
                   ")"
             : "-";
}

// "start panel view [removed on arrival]"
std::string placement(const PanelHostState::Placement& p) {
    // The fields always come in the same order, so a "-" in second place means the old panels stay
    // put. Names to remove are appended in list order, and a change in that order fails the row
    // too.
    std::string s = pt(p.start) + " " + pt(p.panelTarget) + " " + pt(p.viewTarget);
    for (const auto& r : p.removeOnArrival) {
        s += " " + r;
    }
    return s;
}

// Builds a host with the given panels already open. It registers them through opened() and asks
// for no verdict, so any combination can be set up, including ones the gates would refuse. The
// loading flag is set last.
PanelHostState with(std::vector<std::string> open, bool loading = false) {
    PanelHostState s;
    for (const auto& n : open) {
        s.opened(n);
    }
    s.setLoading(loading);
    return s;
}

} // namespace

TEST(PanelHostState, GatesAndGeometryOfOpening) {
    // The expected placement is compared just for V::Open rows; the others leave it empty.
    struct Row {
        std::vector<std::string> open;
        bool loading;
        const char* name;
        bool animation;
        V verdict;
        const char* where; // for Open
    };
    // The order of the gates shows in the pairs: "nope" is ignored even while loading, so the name
    // is checked before the loading flag. An open "face" drops "invite" and "profit" but not
    // "face" itself. The animation flag decides whether the view slides when "right" or "face"
    // opens alone; when "right" replaces a side panel the view target is set even without it.
    // Traced: "cardType" over "right" starts at (650,0), the panels go to (500,0), the view to
    // (-500,0), and "right" is removed on arrival.
    const Row rows[] = {
        {{}, true, "chat", false, V::Drop, ""},
        {{}, false, "nope", false, V::Ignore, ""},
        {{}, true, "nope", false, V::Ignore, ""},
        {{}, false, "invite", false, V::Open, "(500,0) - (-500,0)"},
        {{"face"}, false, "invite", false, V::Drop, ""},
        {{"invite"}, false, "invite", false, V::Drop, ""},
        {{}, false, "profit", false, V::Open, "(-500,0) - (500,0)"},
        {{"face"}, false, "profit", false, V::Drop, ""},
        {{"profit"}, false, "chat", false, V::Open, "(-500,0) - (500,0)"},
        {{"chat"}, false, "chat", false, V::Refresh, ""},
        {{"right"}, false, "cardType", false, V::Open, "(650,0) (500,0) (-500,0) right"},
        {{"cardType"}, false, "cardType", false, V::Ignore, ""},
        {{}, false, "right", true, V::Open, "(150,0) - (-150,0)"},
        {{}, false, "right", false, V::Open, "(150,0) - -"},
        {{"cardType"}, false, "right", false, V::Open, "(650,0) (150,0) (-150,0) cardType record"},
        {{"right"}, false, "right", true, V::Open, "(650,0) (150,0) (-150,0) cardType record"},
        {{"right"}, false, "record", false, V::Open, "(650,0) (500,0) (-500,0) right"},
        {{"record"}, false, "record", false, V::Refresh, ""},
        {{}, false, "face", true, V::Open, "(0,-300) - (0,300)"},
        {{}, false, "face", false, V::Open, "(0,-300) - -"},
        {{"face"}, false, "face", true, V::Open, "(0,-300) - (0,300)"},
    };
    for (const auto& r : rows) {
        // Each row gets its own host, so no row depends on the panels left open by an earlier one.
        const auto d = with(r.open, r.loading).open(r.name, r.animation);
        EXPECT_EQ(d.verdict, r.verdict) << r.name;
        if (r.verdict == V::Open) {
            EXPECT_EQ(placement(d.placement), r.where) << r.name;
        }
    }
}

TEST(PanelHostState, ThePanelsOwnRulesSkipTheEntrysGates) {
    // A direct open of the statistics while it is open refreshes it (the entry would drop it).
    EXPECT_EQ(with({"profit"}).openPanel("profit", false).verdict, V::Refresh);
    // Through open() the same request is dropped while "face" is open; openPanel() does not apply
    // that gate.
    EXPECT_EQ(with({"face"}).openPanel("invite", false).verdict, V::Open);
    // The panel's own answer to a repeat differs by name: "invite" is ignored here, while "profit"
    // above refreshes.
    EXPECT_EQ(with({"invite"}).openPanel("invite", false).verdict, V::Ignore);
    EXPECT_EQ(with({}).openPanel("nope", false).verdict, V::Ignore);
}

TEST(PanelHostState, ClosingAndTheOpenSet) {
    // Loading blocks closing as well as opening, even for a panel that is open.
    EXPECT_EQ(with({"chat"}, true).remove("chat").verdict, V::Drop);
    EXPECT_EQ(with({}).remove("chat").verdict, V::Ignore);
    EXPECT_EQ(with({"chat"}).remove("nope").verdict, V::Ignore);
    const auto d = with({"chat"}).remove("chat");
    EXPECT_EQ(d.verdict, V::Close);
    // Closing sends the view back to its resting place, whichever way the opening had shifted it.
    EXPECT_EQ(pt(d.placement.viewTarget), "(0,0)");

    auto s = with({"chat", "face"});
    // Registering the same name twice must not need two closings: the open set holds names, not a
    // count.
    s.opened("chat");
    s.closed("chat");
    EXPECT_FALSE(s.isOpen("chat")) << "one panel per name";
    EXPECT_TRUE(s.anyOpen());
    s.closed("face");
    // Closing a name that is no longer open is harmless and leaves the set empty.
    s.closed("face");
    EXPECT_FALSE(s.anyOpen());
}
