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
    kErrBuyInRange = 1020,
    kErrNotEnoughGold = 1021,
    kErrAlreadySeated = 1022,
    kErrNotSeated = 1023,
    kErrDeskFull = 1024,
    kErrSeatTaken = 1033,
};

} // namespace srv
