// BetTipsBar: one mark beside the raise slider's track (a "panel_jiazhu_" node of the action bar's
// layout): an optional image ("show_dichi12"), the amount label ("show_label_coin") and a dotted
// pointer line ("show_line_dot"). The slider places the mark at an amount's height and sends its image
// and label to the side of the track away from the finger. A plain object over the layout node.
// Frame-loop thread only.
#pragma once

#include "engine/core/Node.h"

#include <cstdint>
#include <memory>
#include <string>

namespace eng::ui {
class ImageView;
class Text;
} // namespace eng::ui

namespace table {

class BetTipsBar {
public:
    static constexpr const char* TAG = "BetTipsBar";
    // Image and label x on either side; a mark without an image puts its label's right end at 77
    // (left) or its left end at 223 (right).
    static constexpr float LEFT_X = 35;
    static constexpr float RIGHT_X = 265;
    static constexpr float LEFT_LABEL_X = 77;
    static constexpr float RIGHT_LABEL_X = 223;
    static constexpr float LABEL_WIDTH = 100;

    explicit BetTipsBar(std::shared_ptr<eng::Node> node);

    // Loads the image when the mark has one.
    void updateImgRes(const std::string& image);
    // The amount, fitted to 100 wide with a font of at most 25 (big) or 20.
    void updateLabel(int64_t n, bool big = false);
    void updateAll(const std::string& image, int64_t n);
    // 1: image at y 30 and label at 10; 2: at -10 and -30; anything else: 10 and -10.
    void setHihgtPos(int mode);
    // "left" or anything else (the right-hand form); only while the mark is visible.
    void reversBar(const std::string& side);

    bool hasImage() const { return img_ != nullptr; }
    const std::shared_ptr<eng::Node>& node() const { return node_; }
    std::shared_ptr<eng::ui::Text> label() const { return label_; }
    std::shared_ptr<eng::Node> line() const { return line_; }
    std::shared_ptr<eng::ui::ImageView> image() const { return img_; }

private:
    std::shared_ptr<eng::Node> node_;
    std::shared_ptr<eng::ui::ImageView> img_;
    std::shared_ptr<eng::ui::Text> label_;
    std::shared_ptr<eng::Node> line_;
};

} // namespace table
