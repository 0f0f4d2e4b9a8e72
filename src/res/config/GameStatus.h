// The shared code tables: seat, desk, action-label, settlement and seat-keeping states that the server
// sends and the client compares, and the reasons and result codes callers test. Constants only.
// Callers compare UserStatus by range (seated, in the hand, holding cards); the helpers say how.
#pragma once

// Gives the raw integer codes names, grouped by struct, so that a received int compares directly
// without an enum cast. Groups reuse the same small numbers, so a code has meaning only together
// with its group. In this first group the numeric order matters as well, because the helpers test
// ranges: a new code 1045, for example, would at once count as seated, in the hand and holding
// cards.
struct UserStatus {
    static constexpr const char* TAG = "UserStatus";
    static constexpr int USER_STATE_NORMAL = 1000;
    static constexpr int USER_STATE_STAND = 1010;
    static constexpr int USER_STATE_STAND_WAIT = 1015;
    static constexpr int USER_STATE_READY = 1020;
    static constexpr int USER_STATE_INGAME = 1030;
    static constexpr int USER_STATE_ALLIN = 1040;
    static constexpr int USER_STATE_GIVEUP = 1050;
    static constexpr int USER_STATE_LOST = 1060;
    static constexpr int USER_STATE_LOSE = 1080;
    static constexpr int USER_STATE_OCCUPY_LEAVE = 2000;

    // Seated: at least READY.
    static constexpr bool isSeated(int s) { return s >= USER_STATE_READY; }
    // The looser seated test some callers write: above STAND and at most OCCUPY_LEAVE (admits 1015).
    static constexpr bool isSeatedLoose(int s) {
        // A code above 2000 fails here yet passes isSeated, which has no upper bound.
        return s > USER_STATE_STAND && s <= USER_STATE_OCCUPY_LEAVE;
    }
    // Taking part in the current hand.
    static constexpr bool isInHand(int s) { return s > USER_STATE_READY && s < USER_STATE_OCCUPY_LEAVE; }
    // Holding cards in the current hand.
    static constexpr bool holdsCards(int s) {
        // Of the named codes this admits 1030, 1040, 1050 and 1060, so a seat at GIVEUP still
        // counts. LOSE (1080) passes isInHand but not this test. OCCUPY_LEAVE needs its own
        // exclusion because the lower bound alone would admit 2000.
        return s >= USER_STATE_INGAME && s != USER_STATE_LOSE && s != USER_STATE_OCCUPY_LEAVE;
    }
};

// READY is 0, so a zero-initialised state reads as ready.
struct GameStatus {
    static constexpr const char* TAG = "GameStatus";
    static constexpr int GAME_STATE_READY = 0;
    static constexpr int GAME_STATE_INGAME = 1;
};

// Codes 1 to 7 come back as 11 to 17 under the same names with a 2 added, so taking 10 off the
// second form gives the first: 15 (ADD2) becomes 5 (ADD). THINKING has no second form.
struct GameUserStatus {
    static constexpr const char* TAG = "GameUserStatus";
    static constexpr int STATUS_THINKING = 0;
    static constexpr int STATUS_SHOWCARDS = 1;
    static constexpr int STATUS_LOOK = 2;
    static constexpr int STATUS_GIVEUP = 3;
    static constexpr int STATUS_FOLLOW = 4;
    static constexpr int STATUS_ADD = 5;
    static constexpr int STATUS_ALLIN = 6;
    static constexpr int STATUS_CALLTIME = 7;
    static constexpr int STATUS_SHOWCARDS2 = 11;
    static constexpr int STATUS_LOOK2 = 12;
    static constexpr int STATUS_GIVEUP2 = 13;
    static constexpr int STATUS_FOLLOW2 = 14;
    static constexpr int STATUS_ADD2 = 15;
    static constexpr int STATUS_ALLIN2 = 16;
    static constexpr int STATUS_CALLTIME2 = 17;
};

struct SETTLE_STATUS {
    static constexpr const char* TAG = "SETTLE_STATUS";
    static constexpr int SETTLE_NOT = 0;
    static constexpr int SETTLE_PROTOCOL_POOL = 1;
    static constexpr int SETTLE_MULTI_CARD = 2;
    static constexpr int SETTLE_NORMAL = 3;
};

struct OCCUPY_STATUS {
    static constexpr const char* TAG = "OCCUPY_STATUS";
    static constexpr int OCCUPY_NOT = 0;
    static constexpr int OCCUPY_APPLYING = 1;
    static constexpr int OCCUPY_ING = 2;
};

// These are result codes, not states; they are never to be compared with the values 0 to 2 of
// OCCUPY_STATUS.
struct OCCUPY_RET {
    static constexpr const char* TAG = "OCCUPY_RET";
    static constexpr int RET_OCCUPY_SEAT_DELAY_ACTIVE = 1069;
    static constexpr int RET_NOT_ENOUGH_CHIPS = 1073;
};

struct EXIT_REASON {
    static constexpr const char* TAG = "EXIT_REASON";
    static constexpr int USER_EXIT_REASON_NORMAL = 0;
    static constexpr int USER_EXIT_REASON_INVALID_DESK = 1;
    static constexpr int USER_EXIT_REASON_OFF_LINE = 2;
    static constexpr int USER_EXIT_REASON_CUSTOM_OVER = 3;
    static constexpr int USER_EXIT_REASON_CUSTOM_LOCKED = 4;
    static constexpr int USER_EXIT_REASON_DISBAND = 5;
};

// The four values equal those of the same-named entries in EXIT_REASON, so a change to one table
// has to be made in both. The normal exit (0) and DISBAND (5) have no entry here.
struct GameExitReason {
    static constexpr const char* TAG = "GameExitReason";
    static constexpr int INVALID_DESK = 1;
    static constexpr int OFF_LINE = 2;
    static constexpr int CUSTOM_OVER = 3;
    static constexpr int CUSTOM_LOCKED = 4;
};

// The value is negative, so it cannot be mistaken for a positive result code such as 1069 or 1071.
struct NET_WORK_ERROR {
    static constexpr const char* TAG = "NET_WORK_ERROR";
    static constexpr int TIMEOUT = -200;
};

struct NET_NOSHOW_ERROR_CODE {
    static constexpr const char* TAG = "NET_NOSHOW_ERROR_CODE";
    static constexpr int ERROR_CODE_1071 = 1071;
};

// Feature bits of the server configuration's `modules` field; the flags live with the globals.
struct TB_MODULE_BIT {
    static constexpr const char* TAG = "TB_MODULE_BIT";
    // Each value is a single bit, so flags combine in one number and are tested with a mask: a
    // field of 5 has STORE (1) and KNAPSACK (4) set and the other three clear. A new flag takes
    // the next power of two, 32.
    static constexpr unsigned MODULE_BIT_STORE = 1;
    static constexpr unsigned MODULE_BIT_EASY_BUY = 2;
    static constexpr unsigned MODULE_BIT_KNAPSACK = 4;
    static constexpr unsigned MODULE_BIT_ACTIVITY = 8;
    static constexpr unsigned MODULE_BIT_REVIEW = 16;
};

struct SpeechToTextStatus {
    static constexpr const char* TAG = "SpeechToTextStatus";
    static constexpr int STT_START_WORK = 0;
    static constexpr int STT_END_WORK = 1;
    static constexpr int STT_REFRESH_TEXT = 2;
    static constexpr int STT_RESULT = 3;
    static constexpr int STT_USER_CANCEL = 4;
    static constexpr int STT_ERROR = 5;
    static constexpr int STT_RECORD_SEC = 100;
};

// Zero is a real error here (STT_REC_TIMEOUT), so a zero test cannot stand for success. The
// numbers overlap with SpeechToTextStatus: 5 is STT_ERROR there and STT_UNKONWN_ERROR here.
struct SpeechToTextErrorCode {
    static constexpr const char* TAG = "SpeechToTextErrorCode";
    static constexpr int STT_REC_TIMEOUT = 0;
    static constexpr int STT_START_TIMEOUT = 1;
    static constexpr int STT_CONVERT_TIMEOUT = 2;
    static constexpr int STT_RECORD_TOO_SHORT = 3;
    static constexpr int STT_DEVICE_PREMISSION = 4;
    static constexpr int STT_UNKONWN_ERROR = 5;
};

struct TimeBoxOpcode {
    static constexpr const char* TAG = "TimeBoxOpcode";
    static constexpr int TIMER_START = 1;
    static constexpr int TIMER_PAUSE = 2;
    static constexpr int TIMER_RESET = 3;
    static constexpr int TASK_DONE = 4;
    static constexpr int TASK_LEVELUP = 5;
};

// The same id as a number and as text; neither is derived from the other, so both change together.
inline constexpr int TIMEBOX_TASK_ID = 22;
inline constexpr const char* TIMEBOX_TASK_ID_STR = "22";

// The highest z-order a popup may be given.
inline constexpr int GAME_LAYER_DIALOG_ZORDER_TOP = 10000;

// Ids of the emoticons one seat throws at another.
struct INTERACT_PHIZ {
    static constexpr const char* TAG = "INTERACT_PHIZ";
    static constexpr int TOMATO = 1;
    static constexpr int CHIKEN = 2;
    static constexpr int BUCKET = 3;
    static constexpr int BEER = 4;
    static constexpr int FISH = 5;
};
