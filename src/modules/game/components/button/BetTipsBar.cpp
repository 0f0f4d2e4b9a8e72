/*
 * Drives one mark whose image, label and line are looked up once and are each optional: a part the
 * layout lacks is skipped. Height and side are independent, since setHihgtPos writes only y
 * positions while reversBar writes x, the horizontal anchor and the line's rotation. The amount
 * should be set before the side, because reversBar measures the label's current width.
 */
#include "modules/game/components/button/BetTipsBar.h"

#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "modules/game/components/AmountText.h"

namespace table {

BetTipsBar::BetTipsBar(std::shared_ptr<eng::Node> node) : node_(std::move(node)) {
    if (!node_) {
        return;
    }
    img_ = eng::ui::Widget::seekAs<eng::ui::ImageView>(node_, "show_dichi12", false);
    label_ = eng::ui::Widget::seekAs<eng::ui::Text>(node_, "show_label_coin", false);
    line_ = eng::ui::Widget::seekByName(node_, "show_line_dot", false);
}

void BetTipsBar::updateImgRes(const std::string& image) {
    if (img_ && !image.empty()) {
        img_->loadTexture(image);
    }
}

void BetTipsBar::updateLabel(int64_t n, bool big) {
    AmountText::set(label_, n, LABEL_WIDTH, big ? 25 : 20);
}

void BetTipsBar::updateAll(const std::string& image, int64_t n) {
    updateImgRes(image);
    updateLabel(n);
}

void BetTipsBar::setHihgtPos(int mode) {
    float imageY = 10, labelY = -10;
    if (mode == 1) {
        imageY = 30;
        labelY = 10;
    } else if (mode == 2) {
        imageY = -10;
        labelY = -30;
    }
    if (img_) {
        img_->setPositionY(imageY);
    }
    if (label_) {
        label_->setPositionY(labelY);
    }
}

void BetTipsBar::reversBar(const std::string& side) {
    // A hidden mark keeps its old side, so it has to be visible before this call.
    if (!node_ || !node_->isVisible()) {
        return;
    }
    const bool left = side == "left";
    if (line_) {
        line_->setRotation(left ? 0 : 180);
    }
    if (img_) {
        img_->setPositionX(left ? LEFT_X : RIGHT_X);
        if (label_) {
            label_->setAnchorPoint({0.5f, label_->getAnchorPoint().y});
            label_->setPositionX(left ? LEFT_X : RIGHT_X);
        }
        return;
    }
    if (label_) {
        // The label's right end lies at x: left of the line, or past it by the label's width.
        label_->setAnchorPoint({1, label_->getAnchorPoint().y});
        // The anchor is the right end, so the right-hand x adds the drawn width: a label 80 wide
        // at scale 0.5 goes to 223 + 40 = 263 and starts at 223.
        const float width = label_->getContentSize().width * label_->getScaleX();
        label_->setPositionX(left ? LEFT_LABEL_X : RIGHT_LABEL_X + width);
    }
}

} // namespace table
