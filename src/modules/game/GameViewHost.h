// GameViewHost: what the table view and its widgets need of the table controller: every write to the
// desk model (and to the two stores the table touches, the own account's `meIndex` and the record-mode
// flag). Views, widgets and popups read the model as const (deskModel()) and never write it; where
// their choreography changes the model, they ask the host at the moment listed with each operation,
// and the host (GameController) makes the write. The view holds its host weakly (GameView::host), a
// popup reaches it through tableHost(); tests stand in with tests/support/FakeGameViewHost.h, which
// records each write. Views and widgets register no push events either: the controller owns them all
// (the bus keeps one handler per event, so a second registration would silently take a push from the
// controller). Every operation is synchronous and called on the frame loop; none calls back into the
// view.
#pragma once

#include "native/protobuf/MessageReader.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

class GameViewHost {
public:
    static constexpr const char* TAG = "GameViewHost";
    using Reader = native::pb::MessageReader;

    virtual ~GameViewHost() = default;

    // --- construction and seat mapping ---
    // At the view's construction, before anything is built: the show parameters' `type` becomes the
    // desk's `game_type` (absent when the show gives none).
    virtual void setGameType(const std::optional<std::string>& type) = 0;
    // The own account's `meIndex` (the server seat drawn at the bottom): -1 at the view's
    // construction (nothing mapped yet), then the result of every scan of the seated list.
    virtual void setMeIndex(int meIndex) = 0;

    // --- leaving, standing up and the sit-down check ---
    // Another user left: after his bet flew, his seat was hidden and the sit-down buttons were placed
    // again, his uin leaves the desk's seated list (`removeExitUser`).
    virtual void removeExitUser(int64_t uin) = 0;
    // `iSelectedToSetDown`: when the player stands up, the screen index of the seat he left (before
    // the seats are hidden); after the sit-down check (sit down or open the buy-in), nothing.
    virtual void setSelectedToSetDown(std::optional<int> screenIndex) = 0;

    // --- settlement and the end of a hand ---
    // At the start of the settlement, before any seat is touched: `isGameSettling` and
    // `isMyGameSettling` become true.
    virtual void beginSettlement() = 0;
    // At the start of the end-of-hand clear, before its delay: `reverse_show_cards_order` 0,
    // `isGameOverSettling` false, `settle_status` SETTLE_NOT, the own `play_info.status`
    // USER_STATE_READY.
    virtual void endSettlement() = 0;
    // The delayed part of the end-of-hand clear, after the table was cleared and the seats readied and
    // before the ready notice is sent: `isMyGameSettling` false, the community cards and the boards run
    // several times emptied, every seated user USER_STATE_READY, `total_chips` 0 (`readyForNextRound`).
    virtual void readyForNextRound() = 0;
    // The clear at a hand's start (before the pending end-of-hand clear is dropped):
    // `reverse_show_cards_order` 0, `isGameOverSettling` false, community cards and boards emptied.
    virtual void clearForNewHand() = 0;
    // The pot heaps paid a share: the entry at `entry` of pot `pot`'s settle list (both from 0, as
    // getResult() lists them) leaves the list.
    virtual void removeSettleEntry(std::size_t pot, std::size_t entry) = 0;
    // The pot heaps paid the pot of one board of a board run several times: pot `pot` is marked paid.
    virtual void markPotBilled(std::size_t pot) = 0;
    // After the final hand types of the rest of the board were shown on the seats: `isShowLeftCard`
    // is cleared.
    virtual void clearShowLeftCard() = 0;

    // --- the own turn and the time bank ---
    // The pre-action boxes showed once for `op_active` 1: it becomes 0.
    virtual void clearOpActive() = 0;
    // The fold-confirmation statistic's answer: its `confirm_fold_flag` replaces the desk's.
    virtual void setConfirmFoldFlag(int64_t flag) = 0;
    // A time-bank use of the player was announced: `play_info.call_time_count` = the uses so far.
    virtual void setMyCallTimeCount(int64_t count) = 0;

    // --- seat keeping, record mode, the menu and the records panel ---
    // The seat-keeping push for a seated player: his record's `status`, `occupy_time` and
    // `occupy_status`, before his seat is redrawn.
    virtual void setOccupyState(int64_t uin, std::optional<int64_t> status, std::optional<int64_t> occupyTime,
                                std::optional<int64_t> occupyStatus) = 0;
    // The record-mode flag of the global-info store (also cleared when the own status leaves the
    // playing states while the own seat is drawn).
    virtual void setGameReBackFlag(bool on) = 0;
    // The menu's leave item, just before it raises the exit: the controller's `isSelfExit` is set.
    virtual void setSelfExit() = 0;
    // The menu's stand-up item, before it asks or stands up, and the buy-in popup, when its information
    // arrived and its slider is built: the own chips are copied into the desk's `desk_chips`
    // (`updateMyDeskChips`).
    virtual void updateMyDeskChips() = 0;
    // The menu's desk query answered 0, before the owner's information layer opens
    // (`updateQueryDeskInfo`).
    virtual void updateQueryDeskInfo(const Reader& reply) = 0;
    // The room owner's controller applies a desk-settings push, after comparing it with the model and
    // before its toasts show and its layers relabel (`updateSettinDeskInfo`).
    virtual void updateSettinDeskInfo(const Reader& push) = 0;
    // The records panel is opened (or refreshed) with an answer: its hand ids join the desk's page list
    // (`updateRecordInDeskRoundID`) before the panel draws it.
    virtual void updateRecordInDeskRoundID(const Reader& reply) = 0;
    // The records panel's page buttons and slider, as they ask for a page (and a page button again
    // when its answer is refused): the page the player chose (`recordChipSelected`).
    virtual void setRecordChipSelected(std::optional<int> page) = 0;
};
