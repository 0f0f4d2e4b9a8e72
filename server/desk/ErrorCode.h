// Result codes the server answers with (0 is success). The configuration's error list gives each
// a text for the client's toasts.
#pragma once

namespace srv {

enum ErrorCode : int {
    kOk = 0,
    kErrSignInRefused = 1001,
    kErrBadSign = 1002,
    kErrUnknownAccount = 1003,
    kErrNotEnoughChips = 1004,
    kErrNotSignedIn = 1005,
    kErrBadBody = 1006,
    kErrUnknownCommand = 1007,
    kErrDeskNotFound = 1010,
    kErrNotAtDesk = 1011,
    kErrRoomUnknown = 1012,
    kErrDeskLimit = 1013,
    kErrBuyInRange = 1020,
    kErrNotEnoughGold = 1021,
    kErrAlreadySeated = 1022,
    kErrNotSeated = 1023,
    kErrDeskFull = 1024,
    kErrSeatTaken = 1033,
    kErrAwaitingApproval = 1034, // the buy-in waits for the room owner
    kErrNoCallTime = 1050,       // the desk has no time bank
    kErrCallTimeUsedUp = 1051,   // no more uses in this hand
    kErrCannotShow = 1060,       // no hand of the player's to show, or cards not the player's
    kErrNoRecord = 1061,         // the hand asked for has no record (any more)
    kErrNoStraddle = 1062,       // the desk plays without a straddle
    kErrOccupyDelayed = 1069,    // the seat is kept once the running hand is over
    kErrNoRestCards = 1071,      // the rest of the board cannot be shown (refused without a toast)
    kErrOccupyNoChips = 1073,    // too few chips to keep the seat

    // --- the room owner's controls ---
    kErrNotOwner = 1201,     // the request is the room owner's
    kErrBadSettings = 1202,  // buy-in multiples or an extra-time offer the desk does not have
    kErrOthersSeated = 1203, // disbanding waits until nobody but the owner is seated
    kErrNoDeskClock = 1204,  // the desk runs without an end: there is no time to buy
    // --- end of the room owner's controls ---

    // --- the player card, thrown emoticons and invitations ---
    kErrPhizNotSeated = 1090, // an emoticon is thrown only between two players seated at one desk
    kErrBadPhiz = 1091,       // no such emoticon
    kErrBadInviteList = 1092, // invitations: empty, too many, or a friend who is not online
    // --- end of the player card ---

    // --- chat and voice ---
    // A text from a watcher who is not the room owner, a voice clip sent through CHAT instead of the
    // web host's upload, or an upload from a player who may not chat.
    kErrChatNotAllowed = 1080,
    // --- end of chat and voice ---

    // --- the desk statistics and hand records ---
    // --- end of the statistics and records ---

    // --- the all-in options: order and insurance ---
    kErrNoAllInOrder = 1301,    // no all-in order runs, or the request names another one
    kErrNotAllInLeader = 1302,  // only the player ahead decides the order
    kErrAllInWayClosed = 1303,  // the request is not one of the way in force
    kErrBadInsurance = 1304,    // outs not the order's, a premium out of range, a claim that differs
    kErrAllInTimeUsedUp = 1305, // the order's time-bank uses are spent
    // --- end of the all-in order and insurance ---

    // --- the all-in options: the pot split and several runs ---
    kErrBadProposal = 1306,     // a share outside 1..99, runs other than 2 or 3, nothing to share
    kErrProposalPending = 1307, // a proposal waits for the opponent's answer
    kErrNoProposal = 1308,      // no proposal waits for an answer (none made, answered or lapsed)
    kErrNotOpponent = 1309,     // only the leader's opponent answers a proposal
    // The insurance pool: too little gold to run it (5000 big blinds), an amount outside its bounds,
    // a top-up from anybody but its insurer, a second insurer, a desk without insurance.
    kErrPoolGoldGate = 1310,
    kErrPoolRange = 1311,
    kErrNotInsurer = 1312,
    kErrPoolTaken = 1313,
    kErrNoPool = 1314,
    // --- end of the pot split and several runs ---

    // --- table faults ---
    // --- end of table faults ---

    // --- reliability ---
    // --- end of reliability ---
};

} // namespace srv
