// RecordInDesk's drawing of one answer: the pool, the rows in their order, the boards and the
// insurance total.
#include "modules/game/oxacomponents/RecordInDesk.h"

#include "cache/Cache.h"
#include "cache/FriendInfo.h"
#include "cache/User.h"
#include "common/Util.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "modules/game/components/Card.h"
#include "modules/game/oxacomponents/RecordRows.h"
#include "res/GameRes.h"
#include "res/GameTxt.h"

using table::Card;

namespace {

const eng::Color4B kWin{246, 94, 88, 255};
const eng::Color4B kLoss{55, 200, 37, 255};
const eng::Color4B kZero{153, 160, 168, 255};
const eng::Color4B kOwnName{240, 191, 75, 255};
const eng::Color4B kOtherName{153, 160, 168, 255};
// Slot i stands at x = 58 + 96 * i, so the five slots are at 58, 154, 250, 346 and 442.
constexpr float kBoardY = 64;
constexpr float kBoardX = 58;
constexpr float kBoardPitch = 96;

template <class T> std::shared_ptr<T> child(const std::shared_ptr<eng::Node>& root, const char* name) {
    return eng::ui::Widget::seekAs<T>(root, name, false);
}

// The card starts hidden, and showCard() reveals it once it has a value.
std::shared_ptr<Card> boardCard(const std::shared_ptr<eng::Node>& parent, int slot) {
    Card::Options o;
    o.method = Card::Method::ImageView;
    auto card = Card::create(o);
    card->setScale(RecordInDesk::BOARD_SCALE);
    card->setPosition(kBoardX + kBoardPitch * static_cast<float>(slot), kBoardY);
    card->setVisible(false);
    parent->addChild(card);
    return card;
}

void showCard(const std::shared_ptr<Card>& card, int value) {
    card->refreshCardValue(value);
    card->setVisible(true);
}

} // namespace

// Clones the hidden rows from the layout's "item", puts five cards on the main board and prepares
// a strip each for runs 2 and 3. It appends to the vectors, so it must not run again over a filled
// pool; update() guards that with pooled_. When a needed node is missing, the vectors after that
// point stay empty and the drawing loops pass over them.
void RecordInDesk::makePool() {
    const auto item = child<eng::ui::Widget>(layout_, "item");
    if (!list_ || !item) {
        return;
    }
    list_->removeAllItems();
    for (int i = 0; i < POOL_ROWS; ++i) {
        auto row = item->clone();
        row->setVisible(false);
        list_->pushBackCustomItem(row);
        rows_.push_back(row);
    }
    const auto board = child<eng::ui::Widget>(layout_, "pan_public");
    if (!board || !publicBg_) {
        return;
    }
    for (int slot = 0; slot < 5; ++slot) {
        board_.push_back(boardCard(board, slot));
    }
    for (int run = 2; run <= 3; ++run) {
        auto strip = board->clone();
        // Strips hang below the background's origin: with a board 130 high, run 2 is at y -130 and
        // run 3 at -260.
        strip->setPosition({0, -static_cast<float>(run - 1) * board->getContentSize().height});
        if (const auto title = child<eng::ui::Text>(strip, "lbl_public")) {
            title->setString(GameTxt::format("risk_multiplecard_record_title", {std::to_string(run)}));
        }
        strip->setVisible(false);
        publicBg_->addChild(strip);
        strips_.push_back(strip);
        // Only the last two slots get cards, at the same x as the fourth and fifth cards of the
        // main board.
        stripCards_.push_back({boardCard(strip, 3), boardCard(strip, 4)});
    }
}

// Clears what the last hand left, sorts the records, fills the rows, then the boards, and last the
// insurance total. The total has to wait for the rows, since drawRow() adds it up.
void RecordInDesk::update(const Reader& answer) {
    if (removed_ || !layout_) {
        return;
    }
    insuranceTotal_ = 0;
    rowsDrawn_ = 0;
    extraBoards_ = 0;
    if (!pooled_) {
        makePool();
        pager_->shownOpening();
    }
    // Everything an earlier hand may have changed is put back first. drawBoards() moves the
    // insurance labels relative to where they stand, so without this reset the shifts would add up
    // from page to page.
    for (const auto& c : board_) {
        c->setVisible(false);
    }
    for (const auto& s : strips_) {
        s->setVisible(false);
    }
    if (list_) {
        list_->setContentSize({list_->getContentSize().width, listHeight_});
        list_->setPosition(listPos_);
    }
    if (publicBg_) {
        publicBg_->setPosition(publicPos_);
    }
    if (insurance_) {
        insurance_->setPosition(insurancePos_);
    }
    if (insuranceCoin_) {
        insuranceCoin_->setPosition(insuranceCoinPos_);
    }

    // An invalid answer counts as one without records: all rows are hidden and no board is drawn.
    const int count = answer.valid() ? answer.count("record_list") : 0;
    std::vector<RecordRows::Row> order;
    for (int i = 0; i < count; ++i) {
        // Each row keeps its place in the answer, so the full record can be found again by
        // order[i].index after the sort.
        order.push_back(RecordRows::rowOf(answer.getMessage("record_list", Reader::at(i)), i));
    }
    const auto own = Cache::instance().user ? Cache::instance().user->uin() : std::nullopt;
    RecordRows::sort(order, own.value_or(0));
    // The pool sets the limit: with 9 rows and 6 records, the last 3 rows are hidden, and records
    // beyond the pool are not drawn.
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (i < order.size()) {
            drawRow(answer.getMessage("record_list", Reader::at(order[i].index)), rows_[i]);
        } else {
            rows_[i]->setVisible(false);
        }
    }
    if (count > 0) {
        // The boards are read from the answer's first record, whatever place the sort gave it.
        drawBoards(answer.getMessage("record_list", Reader::at(0)));
    }
    if (list_) {
        // Comes after drawBoards(), which may have made the list shorter, so that the rows are
        // laid out for the final height.
        list_->refreshView();
        list_->jumpToTop();
    }

    // The desk's side of the players' insurance.
    const int64_t total = -insuranceTotal_;
    // The sign is turned over: players' results of +300 and -100 sum to 200, so the total is -200,
    // shown with a minus in kLoss. insuranceTotal_ itself keeps the players' side.
    const bool shown = total != 0;
    if (insurance_) {
        insurance_->setVisible(shown);
    }
    if (insuranceCoin_) {
        insuranceCoin_->setVisible(shown);
        if (shown) {
            // The amount goes in without its sign, which is then put before the fitted text.
            const auto text =
                Util::getRightSizeByNumbers(insuranceCoin_->getVirtualRenderer(),
                                            static_cast<double>(total > 0 ? total : -total), 100, 24, true);
            insuranceCoin_->setString((total > 0 ? "+" : "-") + text.value_or(""));
            insuranceCoin_->setTextColor(total > 0 ? kWin : kLoss);
        }
    }
    pooled_ = true;
}

void RecordInDesk::drawRow(const Reader& row, const std::shared_ptr<eng::ui::Widget>& item) {
    ++rowsDrawn_;
    item->setVisible(true);
    // The rows are already in order, so 0 serves as the index; no line below reads r.index.
    const auto r = RecordRows::rowOf(row, 0);
    const auto own = Cache::instance().user ? Cache::instance().user->uin() : std::nullopt;
    // Without a known own uin no row is marked as the player's own.
    const bool mine = own && r.uin == *own;

    if (const auto nick = child<eng::ui::Text>(item, "lbl_nick")) {
        const auto& friends = Cache::instance().FriendInfo;
        // With no friend data loaded an empty object is passed, so the null pointer is not
        // followed.
        nick->setString(Util::getFixName(
            Util::getFriendRemark(row.getString("openid"), row.getString("nick"),
                                  friends ? nlohmann::json(friends->remarklist) : nlohmann::json::object()),
            12));
        nick->setTextColor(mine ? kOwnName : kOtherName);
    }
    // Set both ways, because a reused row may have belonged to the own player on the page before.
    for (const char* mark : {"img_me_bg", "Img_me_flag"}) {
        if (const auto w = child<eng::ui::Widget>(item, mark)) {
            w->setVisible(mine);
        }
    }
    if (const auto profit = child<eng::ui::Text>(item, "lbl_profit")) {
        // Sign and colour follow winForm() and not the sign of r.chips; the digits are the
        // absolute value. A result of 0 is handled apart and gets no sign.
        const bool win = RecordRows::winForm(r);
        if (r.chips == 0) {
            profit->setString("0");
            profit->setTextColor(kZero);
        } else {
            const auto text = Util::getRightSizeByNumbers(
                profit->getVirtualRenderer(), static_cast<double>(r.chips > 0 ? r.chips : -r.chips), 90, 24,
                true);
            profit->setString((win ? "+" : "-") + text.value_or(""));
            profit->setTextColor(win ? kWin : kLoss);
        }
    }
    const auto typeBg = child<eng::ui::Widget>(item, "img_card_type");
    const auto typeName = child<eng::ui::Text>(item, "lbl_card_type");
    // A negative formation has no name to show. Formations count from 0 and the text items from 1,
    // so formation 2 reads item 3.
    const bool named = r.hasCards && r.formation >= 0;
    if (typeBg) {
        typeBg->setVisible(named);
    }
    if (typeName && named) {
        typeName->setString(GameTxt::item("string008", static_cast<int>(r.formation) + 1));
    }
    const int64_t insurance = row.getInt("insurance_num").value_or(0);
    // Added before the labels are looked up, so a row without them still counts in the total.
    insuranceTotal_ += insurance;
    const auto say = child<eng::ui::Text>(item, "lbl_say");
    const auto coin = child<eng::ui::Text>(item, "lbl_coin");
    if (say && coin) {
        say->setVisible(insurance != 0);
        coin->setVisible(insurance != 0);
        if (insurance != 0) {
            // The wording tells a win from a loss, so the amount beside it is written without a
            // sign.
            say->setString(GameTxt::text(insurance > 0 ? "risk_insurancewintxt" : "risk_insurancelosetxt"));
            coin->setString(std::to_string(insurance > 0 ? insurance : -insurance));
        }
    }
    const auto held = row.getInts("hold_cards");
    const auto shownCards = row.getInts("show_cards");
    for (int slot = 0; slot < 2; ++slot) {
        const std::string name = "img_card" + std::to_string(slot + 1);
        const auto image = child<eng::ui::ImageView>(item, name.c_str());
        if (!image) {
            continue;
        }
        std::optional<int> value;
        // Chosen slot by slot, held cards first: with one held card and two shown ones, slot 0
        // takes held[0] and slot 1 takes shownCards[1].
        if (held.size() > static_cast<std::size_t>(slot)) {
            value = static_cast<int>(held[slot]);
        } else if (shownCards.size() > static_cast<std::size_t>(slot)) {
            value = static_cast<int>(shownCards[slot]);
        }
        const auto file = value ? Util::getCardFileName(value) : std::nullopt;
        // Loaded in every case, so a reused row cannot keep a card of the hand before; res002
        // stands in when there is no value or no file for it.
        image->loadTexture(file ? *file : GameRes::path("res002"));
    }
    if (const auto head = child<eng::ui::Widget>(item, "img_head_bg")) {
        // The reused row may still carry the head of the player drawn there before.
        head->removeChildByTag(Util::HEAD_TAG);
        Util::HeadOptions options;
        options.url = true;
        options.circle = true;
        options.add = true;
        options.scale = 80;
        Util::updateUserHead(head, row.getString("portrait"), static_cast<int>(row.getInt("sex").value_or(0)),
                             options);
    }
}

// Fills the main board with the shared cards and goes on with run 0 from the next free slot: 3
// shared cards and 2 in run 0 take slots 0 to 4. Later runs go to the strips, and the list and
// labels make room for them.
void RecordInDesk::drawBoards(const Reader& first) {
    const auto shared = first.getInts("share_cards");
    std::size_t slot = 0;
    for (; slot < shared.size() && slot < board_.size(); ++slot) {
        showCard(board_[slot], static_cast<int>(shared[slot]));
    }
    const int runs = first.count("multi_share_cards");
    float shift = 0;
    for (int run = 0; run < runs; ++run) {
        const auto cards = first.getMessage("multi_share_cards", Reader::at(run)).getInts("share_card");
        if (run == 0) {
            for (std::size_t i = 0; i < cards.size() && slot < board_.size(); ++i, ++slot) {
                showCard(board_[slot], static_cast<int>(cards[i]));
            }
            continue;
        }
        // Run 1 uses strips_[0] and run 2 uses strips_[1]. The size check also covers a pool that
        // was made without strips.
        if (run > 2 || strips_.size() < static_cast<std::size_t>(run)) {
            break; // a further run has no strip
        }
        const auto& strip = strips_[static_cast<std::size_t>(run - 1)];
        const auto& pair = stripCards_[static_cast<std::size_t>(run - 1)];
        strip->setVisible(true);
        ++extraBoards_;
        shift += strip->getContentSize().height;
        // Both cards are hidden first, since this run may bring fewer cards than the hand drawn
        // here before.
        pair[0]->setVisible(false);
        pair[1]->setVisible(false);
        if (cards.size() >= 2) {
            showCard(pair[0], static_cast<int>(cards[0]));
            showCard(pair[1], static_cast<int>(cards[1]));
        } else if (cards.size() == 1) {
            showCard(pair[1], static_cast<int>(cards[0])); // under the river
        }
    }
    // Two strips of 130 give a shift of 260: a list 943 high becomes 683 while its position stays,
    // and the labels move down by the same 260.
    if (shift > 0) {
        if (list_) {
            list_->setContentSize({list_->getContentSize().width, listHeight_ - shift});
        }
        if (publicBg_) {
            publicBg_->setPositionY(publicPos_.y);
        }
        for (const auto& label : {insurance_, insuranceCoin_}) {
            if (label) {
                label->setPositionY(label->getPositionY() - shift);
            }
        }
    }
}
