// LayoutCheck: what a person would call a drawing fault on the table, looked for at each screenshot.
// It walks the drawn scene in draw order and collects what can be seen (the node and every ancestor
// visible, not fully transparent): labels (texts), cards, buttons, banners (the WIN ribbon, the all-in
// marks and a seat's action tag), frames (a seat's box, when drawn, and its WIN frame), marks (the
// dealer button), chips (the chip pictures of a bet pile or a pot, and the own seat's chip heap), a
// seat's stack background and toasts (each toast's background and text), each where it shows: a node
// inside a clipping node or widget (a scroll or list view, a clipping panel) counts only for its part
// inside that clip, and one clipped away wholly is not checked. It sees the scene as the screenshot
// draws it: a visit that draws nothing first lays out what the next draw would (lists and linear
// layouts changed since the last draw). The rules:
// - every label, card, button, banner and mark lies inside the screen (750 x 1334, a point of slack);
// - no label overlaps a card, banner, button, mark, chip picture or other label of its group (a pot's
//   amount drawn over its own chips is as unreadable as one drawn under them), unless one of the two
//   is the other's ancestor (a button's title, a label on its own background); a toast covers no
//   label of any group (the table's, a popup's, a panel's) and no card;
// - a seat's label that begins on the seat does not run under the seat's bottom edge;
// - a button that shows texts says what it does, as a text, a picture of a word (the layouts' "text"
//   pictures, the time bank's "img_second") or the icon of what it does (the player card's voice
//   speaker "voice_play"): an amount alone says nothing;
// - the dealer button lies on no card and under no seat or button drawn after it;
// - the all-in notice (the background "bg" of "riskTips") covers no seat, card, button or all-in mark
//   of the table;
// - a frame drawn after a label (a WIN frame, a seat drawn later) may hold it but runs across no label;
// - a seat's stack background holds a label (its stack, or the hand name in the stack's place);
// - a WIN frame goes round its seat's cards: none crosses its edge. A WIN frame and its ribbon are
//   judged once settled (fully opaque): while they pulse in they grow and shrink by design.
// Nodes are grouped: the table is everything of the game layer; the menu ("Menu"), each in-desk panel
// ("ChatInDesk", ...), insurance panel ("riskTips", ...) and owner's layer ("houseHolderSet", ...) on it,
// each toast ("toast"), and each child of the other root layers (popups, effects), is a group of its own,
// checked only among its own nodes. The check knows nodes by what the engine tells (labels, buttons,
// sprites) and by their names (cards "Card", a seat's two dealt cards drawn small
// "img_double_small_poker", the all-in marks "UserAllIn", the action tags "status_tag", the WIN frame
// "pop_win" and ribbon "pop_win_ribbon", the dealer button "Dealer", seats "left_user" and "right_user",
// toasts "toast", a stack's chip pictures the sprites of a node "chips", the own chip heap
// "img_chip_heap", the seats' stack backgrounds "img_gold_bg"), as the driver reaches no table code.
// Each fault is one line naming the node (its seat by its place, its names up the tree, its kind and
// text, the part of it that shows) and, for a cover, the other node. It changes no node beyond that
// layout. A layout fault is about where things rest. Once told where the scene stands at the end of each
// frame (observe), a check leaves out what is in flight: a node whose transform to the screen changed
// since that frame (a dealt card, a sliding panel, a pulse) or that was not drawn then (a card just made
// at the deck), both as a node judged and as one that covers another; it is judged at a later check once
// it rests. The all-in notice is the exception to "not drawn then": it opens where it rests, so it is
// judged from its first frame (a visit shoots it as soon as it shows). Without an observation every
// node counts as resting. Frame-loop thread only.
#pragma once

#include "engine/core/math/AffineTransform.h"
#include "engine/core/math/Rect.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {
class Node;
}

class LayoutCheck {
public:
    static constexpr const char* TAG = "LayoutCheck";
    // The screen in design points.
    static constexpr float kWidth = 750;
    static constexpr float kHeight = 1334;
    // Points of slack: an edge this close to the screen's, or an overlap this thin, is no fault.
    static constexpr float kSlack = 1;
    static constexpr float kThinOverlap = 3;

    // Checks the scene under `root` (the running scene when null); returns the fault lines found and
    // counts them.
    std::vector<std::string> check(const std::shared_ptr<eng::Node>& root = {});
    // Notes where each node that a check would judge under `root` (the running scene when null)
    // stands now; once per frame, after the frame's actions, so that the next check tells what moved.
    void observe(const std::shared_ptr<eng::Node>& root = {});
    int checks() const { return checks_; }
    int faults() const { return faults_; }
    // "layout checks S, faults F".
    std::string summary() const;

private:
    int checks_ = 0;
    int faults_ = 0;
    bool observed_ = false;
    // Each node's transform to the screen at the last observation.
    std::unordered_map<const eng::Node*, eng::AffineTransform> seen_;
};
