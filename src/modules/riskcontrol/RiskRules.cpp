/*
 * Builds the rules panel once from its layout and then refills a single list view each time a tab
 * is chosen. build() wires the taps and opens the first tab. showTab() switches the look of the
 * tab widgets, empties the list, lets addParagraphs() append the numbered texts and, for the first
 * tab, addOddsTable() append one tall item below them. Missing widgets, texts or configuration
 * shorten what is shown and stop nothing else.
 */
#include "modules/riskcontrol/RiskRules.h"

#include "cache/Cache.h"
#include "cache/Config.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/ListView.h"
#include "modules/riskcontrol/InsuranceAmounts.h"
#include "modules/riskcontrol/RiskEvents.h"
#include "res/GameRes.h"
#include "res/GameTxt.h"

#include <array>

namespace {

// A tab's number is its index here plus one, and addParagraphs() uses that number less one to pick
// the text list, so this order must match the order of risk_rules_List.
constexpr std::array<const char*, 3> kTabs = {"btn_baoxian", "btn_xieyifenchi", "btn_duocifapai"};
constexpr eng::Color3B kRuleColor{180, 180, 180};
constexpr eng::Color3B kOutsColor{50, 252, 32};
constexpr eng::Color3B kOddsColor{240, 191, 75};
constexpr eng::Color3B kWhite{255, 255, 255};
constexpr float kNumberFont = 24;
constexpr float kRuleFont = 22;
constexpr float kTitleFont = 24;
constexpr float kHeaderOutsFont = 35;
constexpr float kHeaderOddsFont = 30;
constexpr float kRowFont = 26;
constexpr float kTitleHeight = 40;

std::shared_ptr<eng::Label> label(const std::string& text, float size, eng::Color3B colour,
                                  eng::TextHAlignment align = eng::TextHAlignment::CENTER, float width = 0) {
    auto l = eng::Label::createWithSystemFont(text, GameRes::path("font1"), size, {width, 0}, align);
    l->setColor(colour);
    return l;
}

} // namespace

std::shared_ptr<RiskPanel> RiskRules::create(const nlohmann::json& params) {
    auto panel = std::make_shared<RiskRules>(params);
    panel->build();
    return panel;
}

RiskRules::RiskRules(nlohmann::json params) : RiskPanel(RiskPanelName::riskRules, std::move(params)) {}

void RiskRules::build() {
    if (!loadLayout("risk_RulesJson")) {
        return;
    }
    for (std::size_t i = 0; i < kTabs.size(); ++i) {
        if (const auto unselected = widget<eng::ui::Widget>(std::string(kTabs[i]) + "2")) {
            unselected->setTouchEnabled(true);
            unselected->addClickEventListener(
                [this, i](eng::ui::Widget*) { showTab(static_cast<int>(i) + 1); });
        }
        if (const auto selected = widget<eng::ui::Widget>(std::string(kTabs[i]) + "1")) {
            selected->setTouchEnabled(false);
        }
    }
    if (const auto bg = root()) {
        bg->setTouchEnabled(true);
        bg->addClickEventListener([this](eng::ui::Widget*) { closeSelf(); });
    }
    showTab(1);
}

void RiskRules::showTab(int tab) {
    // Anything outside 1 to 3 falls back to 1 before tab_ is stored, so the comparisons below
    // always find exactly one tab to light: showTab(4) shows the first.
    tab_ = tab >= 1 && tab <= 3 ? tab : 1;
    for (std::size_t i = 0; i < kTabs.size(); ++i) {
        const bool on = static_cast<int>(i) + 1 == tab_;
        if (const auto selected = widget<eng::ui::Widget>(std::string(kTabs[i]) + "1")) {
            selected->setVisible(on);
        }
        if (const auto unselected = widget<eng::ui::Widget>(std::string(kTabs[i]) + "2")) {
            unselected->setVisible(!on);
        }
    }
    if (const auto list = widget<eng::ui::ListView>("listview")) {
        // The list is emptied before anything is added; without this each switch would append the
        // new tab's texts below the old ones.
        list->removeAllItems();
    }
    addParagraphs(tab_);
    if (tab_ == 1) {
        addOddsTable();
    }
    if (const auto list = widget<eng::ui::ListView>("listview")) {
        list->refreshView();
    }
}

void RiskRules::addParagraphs(int tab) {
    const auto list = widget<eng::ui::ListView>("listview");
    const nlohmann::json& all = GameTxt::table().raw("risk_rules_List");
    // A missing list, a table with fewer than tab entries or an entry that is no array leaves the
    // list without paragraphs. The size is tested before the entry is indexed, so the order of
    // these conditions matters.
    if (!list || !all.is_array() || all.size() < static_cast<std::size_t>(tab) ||
        !all[static_cast<std::size_t>(tab - 1)].is_array()) {
        return;
    }
    int number = 0;
    for (const auto& paragraph : all[static_cast<std::size_t>(tab - 1)]) {
        // An entry that is no string is skipped before the counter rises, so the numbers shown
        // stay consecutive.
        if (!paragraph.is_string()) {
            continue;
        }
        auto text =
            label(paragraph.get<std::string>(), kRuleFont, kRuleColor, eng::TextHAlignment::LEFT, TEXT_WIDTH);
        auto mark = label(std::to_string(++number) + ".", kNumberFont, kRuleColor, eng::TextHAlignment::LEFT);
        // The text is laid out first at its fixed width, because the item's height follows from
        // the wrapped height. The extra 20 is a margin of 10 above and below: a text 60 high gives
        // an item of 80, with its top edge at 70 and its bottom at 10.
        const float height = text->getContentSize().height + 20;
        auto item = eng::ui::Widget::create();
        item->setContentSize({ITEM_WIDTH, height});
        mark->setAnchorPoint({0, 1});
        mark->setPosition(0, height - 10);
        text->setAnchorPoint({0, 1});
        // The text starts at 570 - 530 = 40, which leaves 40 points on the left for the number.
        text->setPosition(ITEM_WIDTH - TEXT_WIDTH, height - 10);
        item->addChild(mark);
        item->addChild(text);
        list->pushBackCustomItem(item);
    }
}

std::vector<std::pair<std::string, std::string>>
RiskRules::oddsRows(const std::vector<InsuranceSheetRow>& sheet) {
    std::vector<std::pair<std::string, std::string>> rows;
    for (std::size_t i = 0; i < sheet.size(); ++i) {
        const auto& row = sheet[i];
        // The row's position decides, not its outs_num: index 18 still prints its own number and
        // index 19 prints the fixed text. A row without outs_num or claim_odds counts as 0.
        const std::string outs = i >= MANY_OUTS_ROW ? GameTxt::text("risk_mornthantwenty")
                                                    : std::to_string(row.outs_num.value_or(0));
        rows.emplace_back(
            outs, InsuranceAmounts::oddsText(InsuranceMath::Odds::fromDouble(row.claim_odds.value_or(0))));
    }
    return rows;
}

void RiskRules::addOddsTable() {
    const auto list = widget<eng::ui::ListView>("listview");
    if (!list) {
        return;
    }
    const auto& config = Cache::instance().Config;
    auto item = eng::ui::Widget::create();
    item->setContentSize({ODDS_WIDTH, ODDS_HEIGHT});
    auto title = label(GameTxt::text("risk_peilvtxt"), kTitleFont, kWhite);
    title->setPosition(ODDS_WIDTH / 2, ODDS_HEIGHT - kTitleHeight / 2);
    item->addChild(title);
    // Added before the labels of the table, so that they are drawn over it.
    auto bg = eng::Sprite::create(GameRes::path("risk_insurancepeilvbg"));
    bg->setAnchorPoint({0.5f, 1});
    bg->setPosition(ODDS_WIDTH / 2, ODDS_HEIGHT - kTitleHeight);
    item->addChild(bg);
    const float left = ODDS_WIDTH / 4;
    const float right = ODDS_WIDTH * 3 / 4;
    // Positions are row centres counted down from the top: the header stands at 1188 - 40 - 25.25
    // = 1122.75, the first row at 1072.25, and each further one 50.5 lower. The item's height is
    // fixed, with room under the title for the header and 21 full rows.
    float y = ODDS_HEIGHT - kTitleHeight - ODDS_ROW / 2;
    auto outsHead = label("Outs", kHeaderOutsFont, kOutsColor);
    outsHead->setPosition(left, y);
    auto oddsHead = label(GameTxt::text("stringpeilv1"), kHeaderOddsFont, kOddsColor);
    oddsHead->setPosition(right, y);
    item->addChild(outsHead);
    item->addChild(oddsHead);
    // Without a loaded configuration the sheet is empty and the table shows its header alone.
    for (const auto& [outs, odds] :
         oddsRows(config ? config->insurance_sheets : std::vector<InsuranceSheetRow>{})) {
        y -= ODDS_ROW;
        auto l = label(outs, kRowFont, kOutsColor);
        l->setPosition(left, y);
        auto r = label(odds, kRowFont, kOddsColor);
        r->setPosition(right, y);
        item->addChild(l);
        item->addChild(r);
    }
    list->pushBackCustomItem(item);
}
