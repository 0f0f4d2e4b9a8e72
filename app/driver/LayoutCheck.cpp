#include "app/driver/LayoutCheck.h"

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/math/AffineTransform.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/Widget.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <string_view>

namespace {

// Names of the nodes the check tells apart, as the table names them.
constexpr const char* kGameLayer = "GameLayer";
constexpr const char* kTableRoot = "playGame_root";
constexpr const char* kMenu = "Menu";
constexpr std::string_view kPanelEnd = "InDesk";
constexpr const char* kRiskStart = "risk";
constexpr const char* kOwnerStart = "houseHolder";
constexpr const char* kCard = "Card";
// A seat's two dealt cards drawn as one small picture.
constexpr const char* kCardPair = "img_double_small_poker";
constexpr const char* kAllInMark = "UserAllIn";
constexpr const char* kWinRibbon = "pop_win_ribbon";
constexpr const char* kActionTag = "status_tag";
constexpr const char* kLeftSeat = "left_user";
constexpr const char* kRightSeat = "right_user";
constexpr const char* kWinFrame = "pop_win";
constexpr const char* kDealer = "Dealer";
constexpr const char* kToast = "toast";
// The node holding a chip stack's chip pictures (a bet pile's, a pot's).
constexpr const char* kChipStack = "chips";
// The own seat's chip heap, the picture of its stack that stands in for its portrait.
constexpr const char* kChipHeap = "img_chip_heap";
// A seat's stack background, drawn for the stack label or the hand name on it.
constexpr const char* kStackBackground = "img_gold_bg";
// The all-in notice and its background.
constexpr const char* kNotice = "riskTips";
constexpr const char* kNoticeBackground = "bg";
// Pictures that say what a button does: the buttons' "text" pictures of the layouts, the time bank's
// "+20s", the speaker of the player card's voice introduction.
constexpr const char* kWordPictures[] = {"text", "img_second", "voice_play"};

// Frames: a seat's background and its WIN frame; marks: the dealer button; toast: the background and
// text of a toast; chips: a chip picture of a stack; notice: the background of the all-in notice;
// background: a seat's stack background.
enum class Kind { Label, Card, Button, Banner, Frame, Mark, Toast, Chip, Notice, Background };

const char* kindName(Kind k) {
    switch (k) {
    case Kind::Label:
        return "label";
    case Kind::Card:
        return "card";
    case Kind::Button:
        return "button";
    case Kind::Banner:
        return "banner";
    case Kind::Frame:
        return "frame";
    case Kind::Mark:
        return "mark";
    case Kind::Toast:
        return "toast";
    case Kind::Chip:
        return "chip";
    case Kind::Notice:
        return "notice";
    case Kind::Background:
        return "background";
    }
    return "?";
}

struct Item {
    const eng::Node* node = nullptr;
    Kind kind = Kind::Label;
    eng::Rect rect;
    std::string text;
    int group = 0;
    // The opacity drawn, with the ancestors' cascaded.
    int alpha = 255;
    // The node's own transform to the screen: where it stands, told apart from frame to frame.
    eng::AffineTransform world;
};

// A WIN frame or its ribbon while it pulses in (not yet fully opaque): it grows and shrinks by design
// and is judged once it has settled.
bool pulsing(const Item& item) {
    return item.alpha < 255 && (item.node->getName() == kWinFrame || item.node->getName() == kWinRibbon);
}

bool endsWith(const std::string& s, std::string_view end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The menu, an in-desk panel ("ChatInDesk", ...), an insurance panel ("riskTips", ...) or a room
// owner's layer ("houseHolderSet", ...) of the table.
bool startsGroup(const eng::Node& node) {
    const std::string& name = node.getName();
    return name == kMenu || endsWith(name, kPanelEnd) || name.rfind(kRiskStart, 0) == 0 ||
           name.rfind(kOwnerStart, 0) == 0;
}

bool isSeat(const eng::Node& node) {
    return node.getName() == kLeftSeat || node.getName() == kRightSeat;
}

// A seat's box is drawn unless its panel has no background (the own seat's).
bool drawsBox(const eng::Node& seat) {
    const auto* panel = dynamic_cast<const eng::ui::Layout*>(&seat);
    return !panel || !panel->getBackGroundImage().empty() || panel->getBackGroundColor();
}

// The seat `node` belongs to (itself included), or null.
const eng::Node* seatOf(const eng::Node* node) {
    for (const eng::Node* n = node; n; n = n->getParent()) {
        if (isSeat(*n)) {
            return n;
        }
    }
    return nullptr;
}

// Whether a label says a word: a letter of any script (every byte of a multi-byte character counts).
bool hasWord(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u >= 0x80 || std::isalpha(u);
    });
}

bool blank(const std::string& text) {
    return text.find_first_not_of(" \t\n") == std::string::npos;
}

// Draws nothing. A visit into it does what a draw does to the scene besides drawing: lists and linear
// layouts changed since the last draw are laid out.
class DryDraw : public eng::DrawContext {
public:
    void drawTriangles(const eng::Texture*, const eng::DrawVertex*, std::size_t, const int*, std::size_t,
                       const eng::AffineTransform&, eng::BlendMode) override {}

protected:
    void applyClip(const std::optional<eng::Rect>&) override {}
};

// The world rectangle to which `node` clips itself and its children, within `outer`, as the draw clips:
// a clipping widget (a scroll or list view, a panel with clipping on) to its content rectangle, a
// clipping node to its region; any other node keeps `outer`.
std::optional<eng::Rect> clipOf(const eng::Node& node, const eng::AffineTransform& world,
                                const std::optional<eng::Rect>& outer) {
    std::optional<eng::Rect> own;
    if (const auto* widget = dynamic_cast<const eng::ui::Widget*>(&node);
        widget && widget->isClippingEnabled()) {
        own = world.apply(eng::Rect(eng::Vec2::ZERO, node.getContentSize()));
    } else if (const auto* clipper = dynamic_cast<const eng::ClippingNode*>(&node);
               clipper && clipper->isClippingEnabled()) {
        own = world.apply(clipper->getClippingRegion());
    }
    if (!own) {
        return outer;
    }
    return outer ? eng::intersectRects(*outer, *own) : *own;
}

class Walker {
public:
    explicit Walker(std::vector<Item>& items) : items_(items) {}

    // Walks `node` in draw order: children below zero first, the node itself, then the rest;
    // `parentClip` is the clip around it (none: only the screen's edge).
    void walk(const eng::Node& node, const eng::AffineTransform& parentWorld, int parentAlpha, int group,
              const std::optional<eng::Rect>& parentClip = std::nullopt) {
        if (!node.isVisible()) {
            return;
        }
        if (node.getName() == kToast) {
            group = ++groups_;
            toastGroups_.push_back(group);
        } else if (startsGroup(node)) {
            group = ++groups_;
            if (node.getName() == kNotice) {
                noticeGroups_.push_back(group);
            }
        }
        const eng::AffineTransform world = node.getNodeToParentTransform().concat(parentWorld);
        const std::optional<eng::Rect> clip = clipOf(node, world, parentClip);
        const int alpha = node.getOpacity() * parentAlpha / 255;
        const int down = node.isCascadeOpacityEnabled() ? alpha : 255;
        const auto& kids = node.getChildren();
        std::size_t i = 0;
        for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) {
            walk(*kids[i], world, down, group, clip);
        }
        if (alpha > 10) {
            alpha_ = alpha;
            clip_ = clip;
            world_ = world;
            collect(node, world, group);
        }
        for (; i < kids.size(); ++i) {
            walk(*kids[i], world, down, group, clip);
        }
    }
    int newGroup() { return ++groups_; }
    bool isToastGroup(int group) const {
        return std::find(toastGroups_.begin(), toastGroups_.end(), group) != toastGroups_.end();
    }

private:
    // A node counts only where it shows inside its clip; one clipped away wholly is left out.
    void add(const eng::Node& node, Kind kind, const eng::Rect& drawn, std::string text, int group) {
        const eng::Rect rect = clip_ ? eng::intersectRects(drawn, *clip_) : drawn;
        if (rect.size.width <= 0 || rect.size.height <= 0) {
            return;
        }
        items_.push_back({&node, kind, rect, std::move(text), group, alpha_, world_});
    }
    static eng::Rect own(const eng::Node& node, const eng::AffineTransform& world) {
        return world.apply(eng::Rect(eng::Vec2::ZERO, node.getContentSize()));
    }
    void collect(const eng::Node& node, const eng::AffineTransform& world, int group) {
        if (isToastGroup(group)) {
            // A toast's background and text: whatever of it is drawn covers what lies under it.
            if (const auto* label = dynamic_cast<const eng::Label*>(&node)) {
                add(node, Kind::Toast, own(node, world), label->getString(), group);
            } else if (dynamic_cast<const eng::Sprite*>(&node)) {
                add(node, Kind::Toast, own(node, world), "", group);
            }
            return;
        }
        if (node.getName() == kNoticeBackground &&
            std::find(noticeGroups_.begin(), noticeGroups_.end(), group) != noticeGroups_.end()) {
            add(node, Kind::Notice, own(node, world), kNotice, group);
            return;
        }
        if ((isSeat(node) && drawsBox(node)) || node.getName() == kWinFrame) {
            add(node, Kind::Frame, own(node, world), node.getName(), group);
            return;
        }
        if (isSeat(node)) {
            return;
        }
        if (node.getName() == kDealer) {
            add(node, Kind::Mark, own(node, world), node.getName(), group);
            return;
        }
        if (node.getName() == kStackBackground) {
            add(node, Kind::Background, own(node, world), "", group);
            return;
        }
        if (const auto* text = dynamic_cast<const eng::ui::Text*>(&node)) {
            if (!blank(text->getString())) {
                const auto& label = *text->getVirtualRenderer();
                add(node, Kind::Label, own(label, label.getNodeToParentTransform().concat(world)),
                    text->getString(), group);
            }
        } else if (const auto* bm = dynamic_cast<const eng::ui::TextBMFont*>(&node)) {
            if (!blank(bm->getString())) {
                add(node, Kind::Label, own(node, world), bm->getString(), group);
            }
        } else if (const auto* label = dynamic_cast<const eng::Label*>(&node)) {
            if (!blank(label->getString())) {
                add(node, Kind::Label, own(node, world), label->getString(), group);
            }
        } else if (const auto* button = dynamic_cast<const eng::ui::Button*>(&node)) {
            add(node, Kind::Button, own(node, world), button->getTitleText(), group);
        } else if (node.getName() == kCard || node.getName() == kCardPair) {
            add(node, Kind::Card, own(node, world), "", group);
        } else if (dynamic_cast<const eng::Sprite*>(&node) &&
                   (node.getName() == kChipHeap ||
                    (node.getParent() && node.getParent()->getName() == kChipStack))) {
            add(node, Kind::Chip, own(node, world), "", group);
        } else if (node.getName() == kAllInMark || node.getName() == kWinRibbon ||
                   node.getName() == kActionTag) {
            add(node, Kind::Banner, own(node, world), node.getName(), group);
        }
    }

    std::vector<Item>& items_;
    int groups_ = 0;
    int alpha_ = 255;
    eng::AffineTransform world_;
    // The clip of the node being collected.
    std::optional<eng::Rect> clip_;
    std::vector<int> toastGroups_;
    std::vector<int> noticeGroups_;
};

bool ancestorOf(const eng::Node* a, const eng::Node* b) {
    for (const eng::Node* p = b ? b->getParent() : nullptr; p; p = p->getParent()) {
        if (p == a) {
            return true;
        }
    }
    return false;
}

std::string describe(const Item& item) {
    std::vector<std::string> names;
    std::string seat;
    for (const eng::Node* n = item.node; n; n = n->getParent()) {
        if (isSeat(*n)) {
            // A seat by its place on the screen.
            const eng::Vec2 at = n->convertToWorldSpace(eng::Vec2::ZERO);
            char place[48];
            std::snprintf(place, sizeof place, "seat at (%.0f, %.0f)", at.x, at.y);
            seat = place;
            break;
        }
        if (!n->getName().empty() && names.size() < 3) {
            names.push_back(n->getName());
        }
    }
    std::string out = seat.empty() ? "" : seat + ": ";
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        out += *it + "/";
    }
    out += kindName(item.kind);
    if (!item.text.empty()) {
        std::string text = item.text;
        std::replace(text.begin(), text.end(), '\n', ' ');
        out += " \"" + text + "\"";
    }
    char at[96];
    std::snprintf(at, sizeof at, " (%.0f,%.0f %.0fx%.0f)", item.rect.getMinX(), item.rect.getMinY(),
                  item.rect.size.width, item.rect.size.height);
    return out + at;
}

bool inside(const eng::Rect& r, const eng::Rect& screen) {
    const float s = LayoutCheck::kSlack;
    return r.getMinX() >= screen.getMinX() - s && r.getMinY() >= screen.getMinY() - s &&
           r.getMaxX() <= screen.getMaxX() + s && r.getMaxY() <= screen.getMaxY() + s;
}

// The first node of that name under `node`, or null.
const eng::Node* findNamed(const eng::Node& node, const std::string& name) {
    if (node.getName() == name) {
        return &node;
    }
    for (const auto& child : node.getChildren()) {
        if (const eng::Node* found = findNamed(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

bool overlaps(const eng::Rect& a, const eng::Rect& b) {
    const float w = std::min(a.getMaxX(), b.getMaxX()) - std::max(a.getMinX(), b.getMinX());
    const float h = std::min(a.getMaxY(), b.getMaxY()) - std::max(a.getMinY(), b.getMinY());
    return w > LayoutCheck::kThinOverlap && h > LayoutCheck::kThinOverlap;
}

bool contains(const eng::Rect& outer, const eng::Rect& r) {
    const float s = LayoutCheck::kThinOverlap;
    return r.getMinX() >= outer.getMinX() - s && r.getMinY() >= outer.getMinY() - s &&
           r.getMaxX() <= outer.getMaxX() + s && r.getMaxY() <= outer.getMaxY() + s;
}

bool related(const Item& a, const Item& b) {
    return ancestorOf(a.node, b.node) || ancestorOf(b.node, a.node);
}

// A label: not covered by another item of its group (a label, card, button, banner or mark), nor by
// a toast; a seat's label that begins on the seat does not run under its bottom edge.
void checkLabel(const std::vector<Item>& items, std::size_t i, std::vector<std::string>& lines) {
    const Item& a = items[i];
    for (std::size_t j = 0; j < items.size(); ++j) {
        const Item& b = items[j];
        if (j == i || !overlaps(a.rect, b.rect) || related(a, b)) {
            continue;
        }
        if (b.kind == Kind::Toast) {
            lines.push_back(describe(a) + " is covered by " + describe(b));
            continue;
        }
        if (b.group != a.group || pulsing(b) || b.kind == Kind::Background) {
            continue;
        }
        // A frame drawn before the label is its background; one drawn after it may hold the label, but
        // its edge must not run across it.
        if (b.kind == Kind::Frame) {
            if (j > i && !contains(b.rect, a.rect)) {
                lines.push_back(describe(a) + " is crossed by the edge of " + describe(b));
            }
            continue;
        }
        // A pair of labels is told once.
        if (b.kind == Kind::Label && j < i) {
            continue;
        }
        lines.push_back(describe(a) + (j > i ? " is covered by " : " lies over ") + describe(b));
    }
    if (const eng::Node* seat = seatOf(a.node)) {
        for (const Item& f : items) {
            if (f.node != seat || !overlaps(a.rect, f.rect)) {
                continue;
            }
            if (a.rect.getMinY() < f.rect.getMinY() - LayoutCheck::kSlack) {
                lines.push_back(describe(a) + " runs under the bottom edge of its seat");
            }
        }
    }
}

// Whether a visible picture that says what it does lies under `node`.
bool hasWordPicture(const eng::Node& node) {
    for (const auto& child : node.getChildren()) {
        if (!child->isVisible()) {
            continue;
        }
        if (std::find(std::begin(kWordPictures), std::end(kWordPictures), child->getName()) !=
                std::end(kWordPictures) ||
            hasWordPicture(*child)) {
            return true;
        }
    }
    return false;
}

// A button that shows texts says what it does (a word, a picture of a word or the icon of what it
// does): numbers alone (an amount, a clip's seconds) say nothing.
void checkButtonWord(const std::vector<Item>& items, std::size_t i, std::vector<std::string>& lines) {
    const Item& button = items[i];
    int texts = blank(button.text) ? 0 : 1;
    bool word = hasWord(button.text) || hasWordPicture(*button.node);
    for (const Item& b : items) {
        if (b.kind == Kind::Label && ancestorOf(button.node, b.node)) {
            ++texts;
            word = word || hasWord(b.text);
        }
    }
    if (texts > 0 && !word) {
        lines.push_back(describe(button) + " shows no word saying what it does");
    }
}

// A card: not under a toast (a shown hand must be readable).
void checkCard(const std::vector<Item>& items, std::size_t i, std::vector<std::string>& lines) {
    const Item& card = items[i];
    for (const Item& t : items) {
        if (t.kind == Kind::Toast && overlaps(card.rect, t.rect)) {
            lines.push_back(describe(card) + " is covered by " + describe(t));
            return;
        }
    }
}

// A mark (the dealer button): on no card, and not under a seat or button drawn after it.
void checkMark(const std::vector<Item>& items, std::size_t i, std::vector<std::string>& lines) {
    const Item& m = items[i];
    for (std::size_t j = 0; j < items.size(); ++j) {
        const Item& b = items[j];
        if (j == i || b.group != m.group || !overlaps(m.rect, b.rect) || related(m, b)) {
            continue;
        }
        if (b.kind == Kind::Card) {
            lines.push_back(describe(m) + (j > i ? " is covered by " : " lies over ") + describe(b));
        } else if (j > i && (b.kind == Kind::Button || (b.kind == Kind::Frame && isSeat(*b.node)))) {
            lines.push_back(describe(m) + " is covered by " + describe(b));
        }
    }
}

// The all-in notice lies over the table: it covers none of the table's seats, cards, buttons and
// all-in marks.
void checkNotice(const std::vector<Item>& items, std::size_t i, std::vector<std::string>& lines) {
    const Item& notice = items[i];
    for (const Item& b : items) {
        const bool covered = b.kind == Kind::Card || b.kind == Kind::Button || b.kind == Kind::Banner ||
                             (b.kind == Kind::Frame && isSeat(*b.node));
        if (b.group == 0 && covered && overlaps(notice.rect, b.rect)) {
            lines.push_back(describe(notice) + " covers " + describe(b));
        }
    }
}

// A WIN frame goes round its seat's cards: none of them crosses its edge.
void checkWinFrame(const std::vector<Item>& items, std::size_t i, std::vector<std::string>& lines) {
    const Item& frame = items[i];
    const eng::Node* seat = seatOf(frame.node);
    if (!seat || frame.node->getName() != kWinFrame || pulsing(frame)) {
        return;
    }
    for (const Item& c : items) {
        if (c.kind == Kind::Card && seatOf(c.node) == seat && overlaps(frame.rect, c.rect) &&
            !contains(frame.rect, c.rect)) {
            lines.push_back(describe(c) + " crosses the edge of " + describe(frame));
        }
    }
}

// A seat's stack background holds a label (the stack, the hand name in its place): an empty one says
// nothing.
void checkBackground(const std::vector<Item>& items, std::size_t i, std::vector<std::string>& lines) {
    const Item& bg = items[i];
    const bool holds = std::any_of(items.begin(), items.end(), [&bg](const Item& l) {
        return l.kind == Kind::Label && l.group == bg.group &&
               bg.rect.containsPoint({l.rect.getMidX(), l.rect.getMidY()});
    });
    if (!holds) {
        lines.push_back(describe(bg) + " holds no label: an empty background");
    }
}

// What can be seen under `start`, in draw order, from `base` (the transform of start's parent).
std::vector<Item> collectItems(const eng::Node& start, const eng::AffineTransform& base) {
    std::vector<Item> items;
    Walker walker(items);
    // The game layer is the table's group (0); every child of the other root layers is a group of
    // its own.
    for (const auto& layer : start.getChildren()) {
        if (layer->getName() == kGameLayer) {
            walker.walk(*layer, base, 255, 0);
            continue;
        }
        if (!layer->isVisible()) {
            continue;
        }
        const eng::AffineTransform world = layer->getNodeToParentTransform().concat(base);
        const std::optional<eng::Rect> clip = clipOf(*layer, world, std::nullopt);
        for (const auto& child : layer->getChildren()) {
            walker.walk(*child, world, layer->getOpacity(), walker.newGroup(), clip);
        }
    }
    return items;
}

bool sameTransform(const eng::AffineTransform& x, const eng::AffineTransform& y) {
    return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.tx == y.tx && x.ty == y.ty;
}

std::shared_ptr<eng::Node> startOf(const std::shared_ptr<eng::Node>& root) {
    return root ? root : std::static_pointer_cast<eng::Node>(eng::Director::getInstance()->getRunningScene());
}

eng::AffineTransform baseOf(const eng::Node& start) {
    return start.getParent() ? start.getParent()->getNodeToWorldTransform() : eng::AffineTransform::IDENTITY;
}

} // namespace

void LayoutCheck::observe(const std::shared_ptr<eng::Node>& root) {
    seen_.clear();
    observed_ = true;
    const std::shared_ptr<eng::Node> start = startOf(root);
    if (!start) {
        return;
    }
    for (const Item& item : collectItems(*start, baseOf(*start))) {
        seen_[item.node] = item.world;
    }
}

std::vector<std::string> LayoutCheck::check(const std::shared_ptr<eng::Node>& root) {
    ++checks_;
    const std::shared_ptr<eng::Node> start = startOf(root);
    std::vector<std::string> lines;
    if (!start) {
        return lines;
    }
    const eng::AffineTransform base = baseOf(*start);
    // What the screenshot shows: a list filled since the last draw stands where that draw lays it out.
    DryDraw dry;
    start->visit(dry, base, eng::Color4B::WHITE);
    std::vector<Item> items = collectItems(*start, base);
    // A layout fault is about where things rest: what moved since the frame before, or has just
    // appeared, is in flight (a dealt card, a sliding panel) and is judged once it has landed.
    if (observed_) {
        // The all-in notice opens where it rests (it does not fly in): judged from the frame it shows.
        std::erase_if(items, [this](const Item& item) {
            const auto it = seen_.find(item.node);
            return it == seen_.end() ? item.kind != Kind::Notice : !sameTransform(it->second, item.world);
        });
    }
    // The table's screen is where its layout lies: an in-desk panel slides the whole table aside.
    const eng::Rect screen(0, 0, kWidth, kHeight);
    eng::Rect tableScreen = screen;
    for (const auto& layer : start->getChildren()) {
        if (layer->getName() == kGameLayer) {
            if (const eng::Node* table = findNamed(*layer, kTableRoot)) {
                tableScreen = table->getNodeToWorldTransform().apply(
                    eng::Rect(eng::Vec2::ZERO, table->getContentSize()));
            }
        }
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& a = items[i];
        const bool placed = a.kind != Kind::Frame && a.kind != Kind::Toast && a.kind != Kind::Background;
        if (placed && !inside(a.rect, a.group == 0 ? tableScreen : screen)) {
            lines.push_back(describe(a) + " lies outside the screen");
        }
        switch (a.kind) {
        case Kind::Label:
            checkLabel(items, i, lines);
            break;
        case Kind::Button:
            checkButtonWord(items, i, lines);
            break;
        case Kind::Mark:
            checkMark(items, i, lines);
            break;
        case Kind::Card:
            checkCard(items, i, lines);
            break;
        case Kind::Frame:
            checkWinFrame(items, i, lines);
            break;
        case Kind::Notice:
            checkNotice(items, i, lines);
            break;
        case Kind::Background:
            checkBackground(items, i, lines);
            break;
        default:
            break;
        }
    }
    faults_ += static_cast<int>(lines.size());
    return lines;
}

std::string LayoutCheck::summary() const {
    return "layout checks " + std::to_string(checks_) + ", faults " + std::to_string(faults_);
}
