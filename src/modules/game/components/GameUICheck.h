// GameUICheck: the table's self-check. Made by the table view at each own entry with the view and the
// names of five of its fields, in this order: pot label "totalTipsL", pot heaps "_deskChipHeaps"
// (read, never compared), seat widgets "_rightUsers", own seat "myself", community-card row
// "_deskCards"; they are read afresh at every check (a missing one is logged). `checkUI` (a CHECKUI_
// kind of GameConstants) compares those widgets with the desk model for that kind, repairs what it can
// (widgets only, never the model), logs each finding with its code (tag "GameUICheck") and gives true
// when it found a fatal mismatch (the view then asks for a full resynchronisation); false otherwise,
// also when the kind needs a hand in progress and none runs. Kinds: 0 seats, 1 community cards, 2 own
// hole cards, 3 pot label, 4 other players' hole cards.
// Repairs: a shown player who left is hidden, a stray turn ring removed, the row redrawn from the
// model, the pot label set to the model's pot; missing own cards are dealt again (repairCards), own
// cards that show other values than the model's are redrawn from the model without animation. Own
// hole cards still being dealt (User::isBeingDealt) are not compared.
// The findings of the last check (`errors`) never carry the player's own hole cards, so a report made
// of them cannot leak the hand; the local log line of a mismatch names them. It holds the view weakly.
// Frame-loop thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

class Desk;
class GameView;

namespace table {

class DeskCards;
class GameChipHeaps;
class MySelfUser;
class TotalChipsLabel;
class User;

class GameUICheck {
public:
    static constexpr const char* TAG = "GameUICheck";
    static constexpr bool UI_REPAIR = true;

    enum Code {
        ERRCODE_LACK_SHARECARDS = 1001,
        ERRCODE_SHARECARDS_NUM = 1002,
        ERRCODE_SHARECARDS_VALUE = 1003,
        ERRCODE_LACK_MYSELF = 2001,
        ERRCODE_HANDCARDS_DATA = 2002,
        ERRCODE_HANDCARDS_RENDER = 2003,
        ERRCODE_HANDCARDS_VALUES = 2004,
        ERRCODE_LACK_USERS = 3001,
        ERRCODE_MORE_USERS = 3002,
        ERRCODE_LESS_USERS = 3003,
        ERRCODE_USER_SEATS = 3004,
        ERRCODE_MYSELF_WRONG = 3005,
        ERRCODE_MYSELF_SEAT = 3006,
        ERRCODE_CURRENT_OP = 3007,
        ERRCODE_LACK_CHIPTXT = 4001,
        ERRCODE_TOTALCHIPS_VALUE = 4002,
    };
    struct Error {
        int error_code = 0;
        std::string details;
    };

    GameUICheck(std::weak_ptr<GameView> view, std::vector<std::string> components);

    bool checkUI(int kind);
    // The findings of the last check, in order.
    const std::vector<Error>& errors() const { return errors_; }
    static bool isFatal(int code);

private:
    void refresh();
    // Logs the text and records the finding; `recorded` replaces the text in the record.
    void report(int code, const std::string& text, const std::string* recorded = nullptr);
    void checkShareCards(const Desk& desk);
    void checkHandCards(const Desk& desk);
    void checkOtherHandCards(const Desk& desk);
    void checkUsers(const Desk& desk);
    void checkChips(const Desk& desk);

    std::weak_ptr<GameView> view_;
    std::vector<std::string> components_;
    // Read afresh at every check.
    std::shared_ptr<TotalChipsLabel> total_chips;
    std::shared_ptr<GameChipHeaps> chip_heaps;
    std::map<int, std::shared_ptr<User>> user_widgets;
    std::shared_ptr<MySelfUser> myself_widget;
    std::shared_ptr<DeskCards> desk_cards;
    std::vector<Error> errors_;
    bool fatal_error = false;
};

} // namespace table
