// CBoxButton: one tick box of the pre-action boxes over a layout button "bnt_other_" + index: box 1
// check or fold, box 2 call (it shows the amount on its label "lbl_num"), box 3 check. Its images are
// `btn_bet_5`, `btn_bet_6`, `btn_bet_8` of the resource table, with "_sel" while ticked; the amount is
// coloured (7, 78, 22) ticked and (0, 111, 118) unticked; a disabled box refuses touches and is tinted
// (75, 75, 75). A touch ending on a clickable box plays "BTN" and toggles the tick; every tick and
// untick runs the callback with the box. `setNumber` rewrites the label only when the amount changes.
// Destroying the box takes its listener off the widget. Frame-loop thread only.
#pragma once

#include "engine/core/Node.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace eng::ui {
class Button;
class Text;
} // namespace eng::ui

namespace table {

class CBoxButton {
public:
    static constexpr const char* TAG = "CBoxButton";

    CBoxButton(std::shared_ptr<eng::Node> node, int index);
    ~CBoxButton();
    CBoxButton(const CBoxButton&) = delete;
    CBoxButton& operator=(const CBoxButton&) = delete;

    void click();
    void domark();
    void unmark();
    bool isMark() const { return marked_; }
    // Runs with the box on every tick or untick.
    void setCallback(std::function<void(CBoxButton&)> cb);
    void setNumber(int64_t n);
    int64_t getNumber() const { return number_; }
    // Enables and shows the box.
    void show();
    // Unticks and hides it.
    void hide();
    void setEnable(bool on);
    bool isClickable() const { return clickable_; }
    int index() const { return index_; }
    const std::shared_ptr<eng::Node>& node() const { return node_; }
    // The image of a box, ticked or not.
    static std::string imageKey(int index, bool ticked);

private:
    void showMark();

    std::shared_ptr<eng::Node> node_;
    std::shared_ptr<eng::ui::Button> button_;
    std::shared_ptr<eng::ui::Text> lblNumber_;
    int index_ = 1;
    bool marked_ = false;
    bool clickable_ = true;
    int64_t number_ = 0;
    std::function<void(CBoxButton&)> callback_;
};

} // namespace table
