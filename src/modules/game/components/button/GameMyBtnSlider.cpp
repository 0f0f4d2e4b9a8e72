// GameMyBtn: the raise slider. The track runs from "point_bar_start" to "point_bar_end" inside the
// panel "pan_add"; the thumb group "pan_current_add" moves along it with the thumb button
// "img_add_bg" (amount "lbl_add_num") and the help bubble "img_add_help_bg" (amount
// "lbl_add_help_num"); the marks "panel_jiazhu_1" to "_4" sit beside the track at their amounts'
// heights. Every height is clamped to the track, so a finger dragged past either end stops there.
#include "modules/game/components/button/GameMyBtn.h"

#include "engine/core/Director.h"
#include "engine/core/touch/Touch.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "modules/game/GameView.h"
#include "modules/game/components/AmountText.h"
#include "modules/game/components/button/BetButton.h"
#include "modules/game/components/button/BetTipsBar.h"
#include "res/GameRes.h"

#include <algorithm>
#include <cmath>

namespace table {

namespace {

// A null thumb, or one whose node is not an eng::ui::Button, is skipped. The same picture is
// passed three times, so the thumb looks the same in each button state and only the slider's
// position changes it.
void loadThumb(const std::shared_ptr<BetButton>& thumb, const char* key) {
    if (auto b = thumb ? std::dynamic_pointer_cast<eng::ui::Button>(thumb->node()) : nullptr) {
        const std::string image = GameRes::path(key);
        b->loadTextures(image, image, image);
    }
}

} // namespace

// Finds the slider's nodes and hangs the touch callbacks on them. Without "pan_add" it stops
// before any callback is set, the raise button's included. Any other node may be absent: its
// pointer stays null, and the methods below test for that. The callbacks capture a bare `this`, so
// none may run once the bar is destroyed.
void GameMyBtn::wireSlider() {
    panAdd = seek("pan_add");
    maskLayer = seek("my_mask_layer");
    if (!panAdd) {
        return;
    }
    const auto find = [this](const char* name) { return eng::ui::Widget::seekByName(panAdd, name, false); };
    panCurrentAdd = find("pan_current_add");
    imgAddHelpBg = find("img_add_help_bg");
    pointBarStart = find("point_bar_start");
    pointBarEnd = find("point_bar_end");
    lblAddNum = std::dynamic_pointer_cast<eng::ui::Text>(find("lbl_add_num"));
    lblAddHelpNum = std::dynamic_pointer_cast<eng::ui::Text>(find("lbl_add_help_num"));
    for (int i = 0; i < 4; ++i) {
        if (auto n = find(("panel_jiazhu_" + std::to_string(i + 1)).c_str())) {
            tips_[static_cast<std::size_t>(i)] = std::make_shared<BetTipsBar>(n);
        }
    }
    if (auto n = find("bar_bg")) {
        barBg = std::make_shared<BetButton>(n);
    }
    if (auto n = find("img_add_bg")) {
        imgAddBg = std::make_shared<BetButton>(n);
    }
    if (maskLayer) {
        mask = std::make_shared<BetButton>(maskLayer);
    }

    // The raise button: touch down opens the slider, the finger sets the amount, the release turns
    // the button into confirm.
    if (auto raise = button(RAISE)) {
        // showAddMoneyView decides isAllInCoin anew, so the flag is read only after that call.
        // When it is set, the slider already stands locked at 100 % and must not be put back to 0
        // here.
        raise->setCallBack({[this](const auto&, const eng::Vec2& p) {
                                addBtnBegenY = p.y;
                                _setProgressBar(0);
                                showAddMoneyView();
                                if (!isAllInCoin) {
                                    setHelpVisible(true);
                                    _resetImgHelpBg(p.x);
                                    _setProgressBar(0);
                                }
                            },
                            [this](const auto&, const auto&) {
                                // The turn can end while the finger is still down; without this
                                // test the release would bring up the confirm button on a closed
                                // bar.
                                if (operating()) {
                                    _addBet();
                                }
                            },
                            [this](const auto&, const eng::Vec2& p) {
                                if (isAllInCoin) {
                                    return;
                                }
                                _resetImgHelpBg(p.x);
                                // Measured from the touch-down point, not from the previous move,
                                // so the percentage depends only on where the finger is now. It is
                                // rounded up to a whole percent: 120 up gives 120 / 480 * 100 =
                                // 25, 1 up gives 0.2 and so 1. Below the starting point it stays
                                // 0.
                                const double percent =
                                    std::ceil((p.y - addBtnBegenY) / HEIGHT_ADD_BET_BAR * 100);
                                _setProgressBar(std::clamp(percent, 0.0, 100.0));
                            },
                            [this](const auto&) {
                                if (operating()) {
                                    _addBet();
                                }
                            }});
    }
    if (imgAddBg) {
        imgAddBg->setCallBack({[this](const auto&, const eng::Vec2& p) {
                                   posyAddBtnBegan = p.y;
                                   setHelpVisible(true);
                                   _resetImgHelpBg(p.x);
                               },
                               [this](const auto&, const auto&) { setHelpVisible(false); },
                               [this](const auto&, const eng::Vec2& p) {
                                   _resetImgHelpBg(p.x);
                                   // _resetPrecentByTouch works on a movement, so a touch is built
                                   // from the last height and the present one. posyAddBtnBegan
                                   // must be moved on afterwards, or the next event would add the
                                   // same distance again.
                                   eng::Touch t;
                                   t.location = p;
                                   t.previousLocation = {p.x, posyAddBtnBegan};
                                   _resetPrecentByTouch(t);
                                   posyAddBtnBegan = p.y;
                               },
                               [this](const auto&) { setHelpVisible(false); }});
    }
    if (mask) {
        // maskBegenY keeps the height of the touch down and cancelBegenY the latest one, so their
        // difference is the whole vertical movement. From 300 to 305 is 5, within CATCHER_TAP, and
        // closes the slider; from 300 to 340 leaves it open at the chosen amount. Sideways
        // movement does not count.
        const auto release = [this] {
            if (std::fabs(cancelBegenY - maskBegenY) <= CATCHER_TAP) {
                hideAddMoneyView();
            }
            setHelpVisible(false);
        };
        mask->setCallBack({[this](const auto&, const eng::Vec2& p) {
                               maskBegenY = cancelBegenY = p.y;
                               if (!isAllInCoin) {
                                   setHelpVisible(proBarPercent > 0 && proBarPercent < 100);
                                   _resetImgHelpBg(p.x);
                               }
                           },
                           [release](const auto&, const auto&) { release(); },
                           [this](const auto&, const eng::Vec2& p) {
                               if (!isAllInCoin) {
                                   _resetImgHelpBg(p.x);
                                   eng::Touch t;
                                   t.location = p;
                                   t.previousLocation = {p.x, cancelBegenY};
                                   _resetPrecentByTouch(t);
                               }
                               // Updated even when all-in locks the slider, so that a long drag
                               // there is still told apart from a tap. It has to follow the block
                               // above, which needs the previous height.
                               cancelBegenY = p.y;
                           },
                           [release](const auto&) { release(); }});
    }
    if (barBg) {
        // A tap on the track puts the thumb under the finger.
        const auto tapAt = [this](float worldY) {
            // The touch comes in world coordinates while the track's ends are measured inside the
            // panel, hence the conversion. With a track of 400, a tap 100 above its start gives 25
            // %; a tap beyond either end gives 0 or 100 %.
            const float y = panAdd->convertToNodeSpace({0, worldY}).y;
            const float height = std::clamp(y - trackStart(), 0.f, trackLength());
            const double L = trackLength();
            _setProgressBar(L > 0 ? std::min(height / L * 100, 100.0) : 0);
            // Must come after _setProgressBar, which shows the bubble for any value below 100 %.
            setHelpVisible(false);
        };
        // The last callback receives no position, so it uses the height that the move callback
        // stored.
        barBg->setCallBack({{},
                            [tapAt](const auto&, const eng::Vec2& p) { tapAt(p.y); },
                            [this](const auto&, const eng::Vec2& p) { barBeginPosy = p.y; },
                            [this, tapAt](const auto&) { tapAt(barBeginPosy); }});
    }
}

float GameMyBtn::trackStart() const {
    return pointBarStart ? pointBarStart->getPositionY() : 0;
}

// Is 0 when either end is missing; callers test for that before dividing. "point_bar_end" must not
// lie below "point_bar_start": the length is the upper bound given to std::clamp, whose lower
// bound is 0.
float GameMyBtn::trackLength() const {
    return pointBarStart && pointBarEnd ? pointBarEnd->getPositionY() - pointBarStart->getPositionY() : 0;
}

bool GameMyBtn::isSliderOpen() const {
    return panAdd && panAdd->isVisible();
}

std::shared_ptr<BetTipsBar> GameMyBtn::tipsBar(int mark) const {
    return mark >= 1 && mark <= 4 ? tips_[static_cast<std::size_t>(mark - 1)] : nullptr;
}

void GameMyBtn::setHelpVisible(bool on) {
    if (imgAddHelpBg) {
        imgAddHelpBg->setVisible(on);
    }
}

// Swaps the button row for the slider panel and its catcher. The raise and confirm buttons are
// left alone; _addBet exchanges them when the finger is lifted.
void GameMyBtn::showAddMoneyView() {
    // When the twoJiaZhu amount already reaches the most that may be added, there is nothing to
    // choose between: with 600 against a raiseTop of 500 the slider opens locked at all-in.
    isAllInCoin = amounts_.twoJiaZhu >= amounts_.raiseTop;
    if (isAllInCoin) {
        allInHandler();
    } else {
        // An earlier all-in opening may have disabled these two, so they are enabled again each
        // time there is a choice.
        for (const auto& b : {imgAddBg, barBg}) {
            if (b) {
                b->setBtnEnabled(true);
            }
        }
        _setProgressBar(0);
    }
    if (panChild) {
        panChild->setVisible(false);
    }
    if (panAdd) {
        panAdd->setVisible(true);
    }
    if (maskLayer) {
        maskLayer->setVisible(true);
    }
}

// Locks the slider at the top: thumb and track stop taking touches, and the flag makes the move
// callbacks of the raise button and the catcher ignore the finger. The lock lasts until
// showAddMoneyView decides again.
void GameMyBtn::allInHandler() {
    isAllInCoin = true;
    for (const auto& b : {imgAddBg, barBg}) {
        if (b) {
            b->setBtnEnabled(false);
        }
    }
    _setProgressBar(100);
}

// Undoes both showAddMoneyView and _addBet, so it fits whether or not the confirm button was
// reached. proBarPercent and isAllInCoin keep their values; the next opening sets them afresh.
void GameMyBtn::hideAddMoneyView() {
    if (auto raise = button(RAISE)) {
        raise->node()->setVisible(true);
    }
    if (auto sure = button(CONFIRM)) {
        sure->node()->setVisible(false);
    }
    if (panAdd) {
        panAdd->setVisible(false);
    }
    if (maskLayer) {
        maskLayer->setVisible(false);
    }
    if (panChild) {
        panChild->setVisible(true);
    }
}

// Sends no bet: it only puts the confirm button in place of the raise button, leaving the slider
// open for further changes.
void GameMyBtn::_addBet() {
    if (auto raise = button(RAISE)) {
        raise->node()->setVisible(false);
    }
    if (auto sure = button(CONFIRM)) {
        sure->node()->setVisible(true);
    }
    setHelpVisible(false);
}

// The amount is not stored but worked out from the percentage, by the same call that fills the
// labels, so it agrees with the number on show.
int64_t GameMyBtn::_getBetNum() const {
    return scale_.valueAt(proBarPercent);
}

// The single place where percentage, thumb picture, labels and thumb height are brought into line.
// It also switches the help bubble, so a caller that wants the bubble hidden must do so
// afterwards.
void GameMyBtn::_setProgressBar(double p, bool keepPosition) {
    proBarPercent = p;
    const int64_t value = scale_.valueAt(p);
    const double shown = std::min(p, 100.0);
    const bool top = shown >= 100;
    loadThumb(imgAddBg, top ? "img_add_bet_bg_3" : "img_add_bet_bg_2");
    setHelpVisible(!top);
    if (lblAddNum) {
        lblAddNum->setVisible(!top);
    }
    // At the top both number displays are hidden, so their texts are left as they were.
    if (!top) {
        AmountText::set(lblAddNum, value, SLIDER_NUMBER_WIDTH, SLIDER_NUMBER_FONT);
        AmountText::set(lblAddHelpNum, value, SLIDER_NUMBER_WIDTH, SLIDER_NUMBER_FONT);
    }
    // keepPosition is for _resetPrecentByTouch, which has already placed the thumb. Otherwise,
    // with a start of 50 and a length of 400, 25 % puts it at 150.
    if (!keepPosition && panCurrentAdd) {
        panCurrentAdd->setPositionY(trackStart() + trackLength() * static_cast<float>(shown) / 100);
    }
}

void GameMyBtn::_resetPrecentByTouch(const eng::Touch& touch) {
    if (!panCurrentAdd) {
        return;
    }
    const float dy = touch.getLocation().y - touch.getPreviousLocation().y;
    // The clamp applies to each movement, so distance dragged past an end is not saved up: with a
    // track from 50 to 350, a thumb at 340 moved by 30 stops at 350, and the first movement back
    // lowers it at once.
    const float height = std::clamp(panCurrentAdd->getPositionY() + dy - trackStart(), 0.f, trackLength());
    panCurrentAdd->setPositionY(trackStart() + height);
    const double L = trackLength();
    _setProgressBar(L > 0 ? height / L * 100 : 0, true);
}

// Passes the marks the side opposite the finger's half of the screen: on a width of 1280, x = 300
// gives "right", while 640 and above give "left".
void GameMyBtn::_resetImgHelpBg(float x) {
    const float middle = eng::Director::getInstance()->getWinSize().width / 2;
    const std::string side = x < middle ? "right" : "left";
    for (const auto& mark : tips_) {
        if (mark) {
            mark->reversBar(side);
        }
    }
}

// Rebuilds the scale and the marks from the turn's amounts. It has to run before the slider is
// used, since valueAt and heightOf answer from scale_. Without an own stack the previous scale and
// marks stay.
void GameMyBtn::caculateIsShowDamping() {
    if (!ownStack_) {
        return;
    }
    // The track tops out at the most the raise may add (the stack, or less when the server says so).
    scale_ = RaiseSliderScale::compute(amounts_.raiseTop, roundChipNum, amounts_.oneTimeDiChi,
                                       amounts_.minReasBetNum);
    if (scale_.marks == RaiseSliderScale::Marks::None) {
        for (const auto& mark : tips_) {
            if (mark) {
                mark->node()->setVisible(false);
            }
        }
    } else {
        placeMarks();
        // placeMarks makes the marks visible, so hiding the first three has to come after it.
        if (scale_.marks == RaiseSliderScale::Marks::AllInOnly) {
            for (int i = 1; i <= 3; ++i) {
                if (auto mark = tipsBar(i)) {
                    mark->node()->setVisible(false);
                }
            }
        }
    }
    // The top mark is shown whatever the scale says, even after the loop above hid it, because the
    // end of the track always has an amount.
    if (auto top = tipsBar(4)) {
        top->node()->setVisible(true);
        top->node()->setPositionY(trackStart() + trackLength());
        top->updateLabel(scale_.totalChips, true);
    }
    loadThumb(imgAddBg, "img_add_bet_bg_2");
}

// Puts marks 1 to 3 at their amounts' heights, choosing what 1 and 2 stand for by the first
// quick-raise set. Mark 4 is only made visible here; caculateIsShowDamping places it.
void GameMyBtn::placeMarks() {
    const float L = trackLength();
    const auto heightOf = [&](int64_t amount) {
        return static_cast<float>(std::clamp(scale_.heightOf(amount, L), 0.0, static_cast<double>(L)));
    };
    const auto place = [&](int i, float height) {
        if (auto mark = tipsBar(i)) {
            mark->node()->setPositionY(trackStart() + height);
        }
    };
    const auto mode = [&](int i, int m) {
        if (auto mark = tipsBar(i)) {
            mark->setHihgtPos(m);
        }
    };
    for (const auto& mark : tips_) {
        if (mark) {
            mark->node()->setVisible(true);
        }
    }
    const float potHeight = heightOf(amounts_.oneTimeDiChi);
    place(3, potHeight);
    if (auto pot = tipsBar(3)) {
        pot->updateLabel(amounts_.oneTimeDiChi);
    }
    const int set = amounts_.sets[0];
    if (set == ActionBarAmounts::SET_2X) {
        const float h2 = heightOf(amounts_.twoJiaZhu);
        const float h3 = heightOf(amounts_.threeJiaZhu);
        place(1, h2);
        place(2, h3);
        if (auto mark = tipsBar(1)) {
            mark->updateAll(GameRes::path("img_show_jiazhu_2"), amounts_.twoJiaZhu);
        }
        if (auto mark = tipsBar(2)) {
            mark->updateAll(GameRes::path("img_show_jiazhu_3"), amounts_.threeJiaZhu);
        }
        // At most one pair is spread, and marks 2 and 3 are tested first. With h2 = 100, h3 = 200
        // and the pot at 230, the gap of 30 is below 46, so marks 2 and 3 get modes 2 and 1; with
        // the pot at 300 no pair is close and all three get mode 0.
        if (std::fabs(h3 - potHeight) < MARK_GAP) {
            mode(2, 2);
            mode(3, 1);
        } else if (std::fabs(h3 - h2) < MARK_GAP) {
            mode(1, 2);
            mode(2, 1);
        } else {
            for (int i = 1; i <= 3; ++i) {
                mode(i, 0);
            }
        }
    } else if (set == ActionBarAmounts::SET_HALF_POT) {
        place(1, heightOf(amounts_.oneTwoDiChi));
        place(2, heightOf(amounts_.twoThreeDiChi));
        if (auto mark = tipsBar(1)) {
            mark->updateAll(GameRes::path("img_show_dichi_1_2"), amounts_.oneTwoDiChi);
            // Equal amounts would put two marks at one height, so only mark 2 stays.
            mark->node()->setVisible(amounts_.oneTwoDiChi != amounts_.twoThreeDiChi);
        }
        if (auto mark = tipsBar(2)) {
            mark->updateAll(GameRes::path("img_show_dichi_2_3"), amounts_.twoThreeDiChi);
        }
        for (int i = 1; i <= 3; ++i) {
            mode(i, 0);
        }
    } else {
        // With any other set these marks have no amounts to show, which also hides the pot mark
        // placed above.
        for (int i = 1; i <= 3; ++i) {
            if (auto mark = tipsBar(i)) {
                mark->node()->setVisible(false);
            }
        }
    }
}

} // namespace table
