// The pull gestures as rows: a touch track (start, moves, end) and the table's state give what the
// table does at each move and at the end.
#include "modules/game/GestureClassifier.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using G = GestureClassifier;

// One move's action in short: "y120" follow up, "x-40" follow left, "face" open the emoticons
// (with "d<distance>"), "right", "record".
std::string text(const G::MoveAction& a) {
    // Parts are joined by single spaces in a fixed order: y, x, face, d, right, record. The
    // expected strings in the rows have to keep that order, as "y80 d80" does, and a move that
    // asks for nothing gives an empty string.
    std::string s;
    auto add = [&s](const std::string& part) { s += (s.empty() ? "" : " ") + part; };
    if (a.viewY) {
        add("y" + std::to_string(static_cast<int>(*a.viewY)));
    }
    if (a.viewX) {
        add("x" + std::to_string(static_cast<int>(*a.viewX)));
    }
    if (a.openFace) {
        add("face");
    }
    // The distance is written on its own, not as part of "face" or "y": at 350 with the panel open
    // the text is just "d350".
    if (a.faceDistance) {
        add("d" + std::to_string(static_cast<int>(*a.faceDistance)));
    }
    if (a.openRight) {
        add("right");
    }
    if (a.openRecord) {
        add("record");
    }
    return s;
}

// The end is separate from the last move, so a row can release at a point that no move reported.
// expectMoves needs one entry for each move, an empty string included, because the two vectors are
// compared whole.
struct Row {
    const char* name;
    std::vector<eng::Vec2> moves; // relative to a start at (400, 600)
    eng::Vec2 end;
    G::TableState table;
    std::vector<std::string> expectMoves;
    G::EndAction expectEnd;
};

} // namespace

TEST(GestureClassifier, ClassifiesOnceAtTheFirstMoveBeyondFiftyPoints) {
    struct C {
        float dx, dy;
        G::Gesture g;
    };
    // The limit is strict, so 50 gives nothing and 51 does. Up wins over sideways even when the
    // sideways distance is larger, as -300, 51 shows, and a negative dy is no gesture however
    // large.
    const C rows[] = {{0, 50, G::Gesture::None},      {0, 51, G::Gesture::PullUp},
                      {-300, 51, G::Gesture::PullUp}, {51, 50, G::Gesture::PullRight},
                      {50, -200, G::Gesture::None},   {-51, 0, G::Gesture::PullLeft},
                      {-50, 0, G::Gesture::None},     {51, 51, G::Gesture::PullUp}};
    for (const auto& r : rows) {
        EXPECT_EQ(G::classify(r.dx, r.dy), r.g) << r.dx << "," << r.dy;
    }
}

TEST(GestureClassifier, TracksGiveTheMovesAndTheEnd) {
    const G::TableState closed{};
    G::TableState faceOpen{};
    faceOpen.faceOpen = true;
    G::TableState rightOpen{};
    rightOpen.rightOpen = true;
    G::TableState records{};
    records.recordMode = true;
    G::TableState recordsRight = records;
    recordsRight.rightOpen = true;
    G::TableState menu{};
    menu.menuOpen = true;
    using E = G::EndAction;
    // The rows sit on both sides of each limit. Released at 120 the emoticons close and at 121
    // they open; released at -90 the quick menu closes and at -91 it opens. The end judges the
    // release point by the gesture the moves decided, so a release at -91 after a single move to
    // -40 does nothing.
    const std::vector<Row> rows = {
        {"a short pull up closes the emoticons",
         {{0, 30}, {0, 80}},
         {0, 120},
         closed,
         {"", "face d80"},
         E::RemoveFace},
        {"a longer one opens them", {{0, 80}}, {0, 121}, closed, {"face d80"}, E::OpenFace},
        {"the open panel follows within 0..300, not beyond",
         {{0, 80}, {0, 300}, {0, 350}, {0, -10}},
         {0, 350},
         faceOpen,
         {"y80 d80", "y300 d300", "d350", "d-10"},
         E::OpenFace},
        {"the decided gesture stays when the finger turns sideways",
         {{0, 60}, {-200, 60}},
         {-200, 0},
         closed,
         {"face d60", "face d60"},
         E::RemoveFace},
        {"a pull right opens the statistics whatever the distance",
         {{60, 0}, {10, 0}},
         {-5, 0},
         closed,
         {"", ""},
         E::OpenProfit},
        {"a pull left asks for the quick menu at every move",
         {{-60, 0}, {-70, 0}},
         {-91, 0},
         closed,
         {"right", "right"},
         E::OpenRight},
        {"released at 90 it closes", {{-60, 0}}, {-90, 0}, closed, {"right"}, E::RemoveRight},
        {"the open quick menu follows within 0..-150",
         {{-60, 0}, {-151, 0}},
         {-100, 0},
         rightOpen,
         {"x-60", ""},
         E::OpenRight},
        {"in record mode one request per touch",
         {{-60, 0}, {-80, 0}, {-120, 0}},
         {-120, 0},
         records,
         {"record", "", ""},
         E::None},
        {"in record mode with the quick menu open the end asks",
         {{-60, 0}},
         {-91, 0},
         recordsRight,
         {"x-60"},
         E::OpenRecord},
        {"no gesture without a move beyond 50", {{-40, 0}}, {-91, 0}, records, {""}, E::None},
        {"moves are ignored while the menu is open", {{0, 200}}, {0, 200}, menu, {""}, E::None},
        {"a tap is no gesture", {}, {3, 2}, closed, {}, E::None},
    };
    for (const auto& row : rows) {
        // A fresh classifier for each row keeps a gesture or a record request from carrying over
        // into the next one.
        G g;
        const eng::Vec2 start{400, 600};
        g.began(start);
        std::vector<std::string> moves;
        for (const auto& m : row.moves) {
            // The classifier gets absolute points and measures from the one given to began, so the
            // offset 0, 80 arrives as 400, 680.
            moves.push_back(text(g.moved(start + m, row.table)));
        }
        EXPECT_EQ(moves, row.expectMoves) << row.name;
        EXPECT_EQ(g.ended(start + row.end, row.table), row.expectEnd) << row.name;
    }
}

TEST(GestureClassifier, TheNextTouchClearsTheGesture) {
    G g;
    G::TableState records{};
    records.recordMode = true;
    G::TableState recordsRight = records;
    recordsRight.rightOpen = true;
    g.began({0, 0});
    // With the quick menu open in record mode this move only follows the finger, which leaves the
    // request for the records to the end at -100.
    g.moved({-60, 0}, recordsRight);
    EXPECT_EQ(g.ended({-100, 0}, recordsRight), G::EndAction::OpenRecord);
    EXPECT_EQ(g.gesture(), G::Gesture::PullLeft) << "the records end keeps its gesture";
    g.began({0, 0});
    EXPECT_EQ(g.gesture(), G::Gesture::None);
    // The move starts from the same point as before, but now the quick menu is closed, so the
    // request comes at the move and not at the end.
    EXPECT_EQ(text(g.moved({-60, 0}, records)), "record") << "a new touch may ask again";

    // A pull up differs from the records end above: once it has ended, the gesture is already
    // none, without waiting for another began.
    g.began({0, 0});
    g.moved({0, 60}, {});
    g.ended({0, 60}, {});
    EXPECT_EQ(g.gesture(), G::Gesture::None);
}
