/*
 * Draws the odds sheet as two side-by-side blocks of an outs column and an odds column, eight rows
 * each, filled from the top down. Positions are computed from the row index alone, in the node's
 * own space. Labels are only added, so a caller that redraws has to clear the node itself.
 */
#include "modules/Insurance/SecureOddsTable.h"

#include "cache/Config.h"
#include "engine/render/Label.h"
#include "modules/Insurance/SecureAmounts.h"
#include "res/GameRes.h"
#include "res/GameTxt.h"

namespace {

constexpr eng::Color3B kOuts{186, 206, 217};
constexpr eng::Color3B kOdds{245, 41, 68};
constexpr float kHeaderFont = 30;
constexpr float kRowFont = 25;

void addLabel(const std::shared_ptr<eng::Node>& node, const std::string& text, float size, eng::Vec2 at,
              std::optional<eng::Color3B> color = std::nullopt) {
    auto label = eng::Label::createWithSystemFont(text, GameRes::path("font1"), size, {0, 0},
                                                  eng::TextHAlignment::CENTER);
    if (color) {
        label->setColor(*color);
    }
    label->setPosition(at);
    node->addChild(label);
}

} // namespace

void SecureOddsTable::createRateList(const std::shared_ptr<eng::Node>& node,
                                     const std::vector<InsuranceSheetRow>& sheet) {
    if (!node) {
        return;
    }
    for (int column = 1; column <= 4; ++column) {
        // Odd columns head the outs and even ones the odds. The half step centres each label:
        // column 1 stands at x 75.25, column 4 at 526.75.
        addLabel(node, column % 2 == 1 ? "outs" : GameTxt::text("stringpeilv1"), kHeaderFont,
                 {(static_cast<float>(column) - 0.5f) * COLUMN, HEADER_Y});
    }
    for (std::size_t i = 0; i < sheet.size(); ++i) {
        const std::size_t r = i + 1;
        // Sheet index 7 is r 8, so k is 8 and y is 0.5 x 37.5 = 18.75, the bottom line. Index 8 is
        // r 9, so k returns to 1, y is 281.25 and first becomes 3, the top of the right block.
        const float k = static_cast<float>((r - 1) % 8 + 1);
        const float y = (8 - (k - 0.5f)) * ROW;
        const int first = r <= 8 ? 1 : 3;
        addLabel(node, std::to_string(sheet[i].outs_num.value_or(0)), kRowFont,
                 {(static_cast<float>(first) - 0.5f) * COLUMN, y}, kOuts);
        addLabel(node, secure::SecureOdds::text(sheet[i].claim_odds.value_or(0)), kRowFont,
                 {(static_cast<float>(first + 1) - 0.5f) * COLUMN, y}, kOdds);
    }
}
