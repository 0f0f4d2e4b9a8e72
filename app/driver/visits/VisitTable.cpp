/*
 * Turns the text of a visit list into checked names, and a name into the row that can construct
 * its visit. Lookup, selection and the help text all walk the one table in rows(), so a new row
 * reaches all three at once. Selecting constructs nothing: a visit comes into being when its row's
 * make is called.
 */
#include "app/driver/visits/VisitTable.h"

#include "app/driver/visits/AllInVisit.h"
#include "app/driver/visits/CardVisit.h"
#include "app/driver/visits/ChatVisit.h"
#include "app/driver/visits/EmojiVisit.h"
#include "app/driver/visits/InviteVisit.h"
#include "app/driver/visits/MenuVisit.h"
#include "app/driver/visits/OwnerVisit.h"
#include "app/driver/visits/PanelsVisit.h"

#include <sstream>

namespace {

// Fits Row's plain function pointer for a visit with a default constructor. PanelsVisit needs a
// name, so its rows use lambdas, which must capture nothing to convert to that pointer.
template <class V> std::unique_ptr<Visit> make() {
    return std::make_unique<V>();
}

} // namespace

const std::vector<VisitTable::Row>& VisitTable::rows() {
    // Built on the first call and constant from then on, so the row pointers that find() returns
    // stay valid.
    static const std::vector<Row> table = {
        {MenuVisit::kName, false, "opens the table menu, saves menu_open.png, closes it", make<MenuVisit>},
        {OwnerVisit::kName, false,
         "the room owner's desk information, pause, settings and resume: owner_info.png, owner_paused.png, "
         "owner_settings.png, owner_settings_applied.png",
         make<OwnerVisit>},
        {AllInVisit::kName, true,
         "plays the all-in hand: the choice of way, insurance bought and paid, the bot's insurance watched, "
         "the rules (allin_*.png)",
         make<AllInVisit>},
        {PanelsVisit::kStatistics, false, "opens the desk statistics, saves statistics.png, closes them",
         [] { return std::unique_ptr<Visit>(std::make_unique<PanelsVisit>(PanelsVisit::kStatistics)); }},
        {PanelsVisit::kQuick, false,
         "opens the quick menu (quick_menu.png), from it the own card (card_own.png) and the share sheet "
         "(share_sheet.png), closing each",
         [] { return std::unique_ptr<Visit>(std::make_unique<PanelsVisit>(PanelsVisit::kQuick)); }},
        {PanelsVisit::kRecords, false,
         "after the second result, from the quick menu: the records (records.png), the previous page "
         "(records_page1.png), back, the chart (hand_chart.png)",
         [] { return std::unique_ptr<Visit>(std::make_unique<PanelsVisit>(PanelsVisit::kRecords)); }},
        {ChatVisit::kName, false,
         "opens the chat (chat.png), sends an emoji row again (chat_sent.png), closes it", make<ChatVisit>},
        {EmojiVisit::kName, false, "opens the emoji panel (emoji_panel.png), sends emoji 3 (emoji_sent.png)",
         make<EmojiVisit>},
        {CardVisit::kName, false,
         "taps Bot 1's seat (card_other.png), throws the cheapest emoticon (throw.png), closes the card",
         make<CardVisit>},
        {InviteVisit::kName, false, "opens the invite panel from a free seat (invite.png), closes it",
         make<InviteVisit>},
    };
    return table;
}

// The match is exact, with case and spaces counting: in "menu, quick" the second name is " quick"
// and is not found.
const VisitTable::Row* VisitTable::find(const std::string& name) {
    for (const Row& row : rows()) {
        if (name == row.name) {
            return &row;
        }
    }
    return nullptr;
}

// `error` must not be null; it is written on failure and left alone on success.
std::optional<std::vector<std::string>> VisitTable::select(const std::string& list, bool withScenario,
                                                           std::string* error) {
    std::vector<std::string> names;
    std::stringstream in(list);
    std::string name;
    // A trailing comma adds nothing, but "menu,,quick" holds an empty name, which is refused as
    // unknown.
    while (std::getline(in, name, ',')) {
        if (name == "all") {
            // A row that needs a scenario is left out even in a run with one, and has to be named
            // itself. Repeats are kept: "menu,all" takes the menu visit twice.
            for (const Row& row : rows()) {
                if (!row.needsScenario) {
                    names.emplace_back(row.name);
                }
            }
            continue;
        }
        const Row* row = find(name);
        if (!row) {
            *error = "unknown visit \"" + name + "\"";
            return std::nullopt;
        }
        if (row->needsScenario && !withScenario) {
            *error = "the visit " + name + " needs a scenario (--scenario)";
            return std::nullopt;
        }
        names.push_back(name);
    }
    // Reached with no names only for an empty list, since each name read is either added or
    // refused above.
    if (names.empty()) {
        *error = "no visit named in \"" + list + "\"";
        return std::nullopt;
    }
    return names;
}

// The text ends with a line break, so a caller prints it without adding one.
std::string VisitTable::known() {
    std::string out = "known visits (--visit a,b,... or all):\n";
    for (const Row& row : rows()) {
        out += std::string("  ") + row.name + "  " + row.what +
               (row.needsScenario ? " (needs a scenario)" : "") + "\n";
    }
    return out;
}
