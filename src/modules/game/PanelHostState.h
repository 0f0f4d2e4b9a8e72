// PanelHostState: the in-desk panel host's rules as pure state, apart from any drawing: which panels
// are open (at most one per name), the loading flag of a running slide, the gates of a request and the
// geometry of each open. Names are those of InDeskPanelName; any other is ignored.
// Gates: while a slide runs every request is dropped; "invite" and "profit" open only when no panel is
// open; "record" while the records panel is open only refreshes it; "invite" and "cardType" do
// nothing when already open; "profit" and "chat" already open only take their data.
// Geometry (design points of the table view, y up; 650 = WIDTH_RIGHT_B + WIDTH_RIGHT_S):
//   invite   start (500, 0)  panel stays        view to (-500, 0)
//   cardType start (650, 0)  panel to (500, 0)  view to (-500, 0)  on arrival "right" removed
//   right    no panel open: start (150, 0), the view to (-150, 0) with animation, else nothing moves;
//            a panel open: start (650, 0), panel to (150, 0), view to (-150, 0), on arrival
//            "cardType" and "record" removed
//   record   start (650, 0)  panel to (500, 0)  view to (-500, 0)  on arrival "right" removed
//   profit   start (-500, 0) panel stays        view to (500, 0)
//   face     start (0, -300) panel stays        view to (0, 300) with animation, else nothing moves
//   chat     start (-500, 0) panel stays        view to (500, 0)
// A start applies only when the panel is made. Closing moves the view back to (0, 0). Slides: an
// opening waits 0.03 s and moves 0.1 s; a closing moves 0.1 s and waits 0.03 s.
#pragma once

#include "engine/core/math/Vec2.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class PanelHostState {
public:
    static constexpr const char* TAG = "PanelHostState";
    static constexpr float WIDTH_RIGHT_B = 500;
    static constexpr float WIDTH_RIGHT_S = 150;
    static constexpr float WIDTH_LEFT_B = 500;
    static constexpr float HEIGHT_BOTTOM_B = 300;
    static constexpr float SLIDE_WAIT = 0.03f;
    static constexpr float SLIDE_TIME = 0.1f;

    enum class Verdict {
        Drop,    // refused: a slide runs, or a gate is closed
        Ignore,  // a name the host does not know, or nothing to do
        Open,    // make (or reuse) the panel and run the moves
        Refresh, // the panel is open: hand it the data, no slide
        Close,   // slide back and remove the panel
    };
    struct Placement {
        std::optional<eng::Vec2> start;           // where a new panel is put
        std::optional<eng::Vec2> panelTarget;     // where the panel slides
        std::optional<eng::Vec2> viewTarget;      // where the table view slides
        std::vector<std::string> removeOnArrival; // closed without animation when the panel arrives
    };
    struct Decision {
        Verdict verdict = Verdict::Ignore;
        Placement placement;
    };

    // An open request through the entry (the controller's path): the entry's gates (a running slide,
    // "invite" and "profit" while any panel is open, a second records answer: Refresh), then openPanel.
    // `animation` is the payload's flag (right and face).
    Decision open(std::string_view name, bool animation) const;
    // The panel's own open rules, without the entry's gates: Open with the placement, Refresh for an
    // open "record", "profit" or "chat" (they take their data), Ignore for an open "invite" or
    // "cardType" and for a name the host does not know.
    Decision openPanel(std::string_view name, bool animation) const;
    // A close request through the entry: Drop while a slide runs, Ignore for a panel that is not open,
    // else Close with the view target (0, 0).
    Decision remove(std::string_view name) const;

    void setLoading(bool on) { loading_ = on; }
    bool loading() const { return loading_; }
    void opened(std::string_view name);
    void closed(std::string_view name);
    bool isOpen(std::string_view name) const;
    bool anyOpen() const { return !open_.empty(); }

private:
    bool loading_ = false;
    std::set<std::string, std::less<>> open_;
};
