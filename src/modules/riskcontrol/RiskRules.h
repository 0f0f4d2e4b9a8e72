// RiskRules: the rules of the all-in options ("riskRules", layout GameRes.risk_RulesJson), opened
// from the in-game menu; it takes no part in the countdown. Three tabs, each a pair of widgets named
// after its base with "1" (selected look) and "2" (unselected, tappable): "btn_baoxian" insurance,
// "btn_xieyifenchi" split by agreement, "btn_duocifapai" several runs. The list "listview" shows the
// selected tab's numbered paragraphs (GameTxt.risk_rules_List, one list per tab) and, for insurance,
// the odds table of the configured sheet (Config insurance_sheets, in the sheet's order; from its 20th
// row on the outs column says GameTxt.risk_mornthantwenty). A tap on the background closes the panel.
// Frame-loop thread only.
#pragma once

#include "modules/riskcontrol/RiskPanel.h"

#include <string>
#include <vector>

struct InsuranceSheetRow;

class RiskRules : public RiskPanel {
public:
    static constexpr const char* TAG = "RiskRules";
    static constexpr float ITEM_WIDTH = 570;
    static constexpr float TEXT_WIDTH = 530;
    static constexpr float ODDS_WIDTH = 525;
    static constexpr float ODDS_HEIGHT = 1188;
    static constexpr float ODDS_ROW = 50.5f;
    static constexpr std::size_t MANY_OUTS_ROW = 19; // the 20th row, counted from 0

    static std::shared_ptr<RiskPanel> create(const nlohmann::json& params);
    explicit RiskRules(nlohmann::json params);

    // The tab shown, 1 to 3.
    int tab() const { return tab_; }
    // Shows a tab (outside 1 to 3: the first).
    void showTab(int tab);
    // The two columns of the odds table, header excluded, as shown.
    static std::vector<std::pair<std::string, std::string>>
    oddsRows(const std::vector<InsuranceSheetRow>& sheet);

private:
    void build();
    void addParagraphs(int tab);
    void addOddsTable();

    int tab_ = 1;
};
