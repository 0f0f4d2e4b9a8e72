// SK: the names of the stored switches in the key-value store (each a boolean). Two are inverted:
// IS_EFFECTS_ENABLED and IS_CAHT_EFFECTS_ENABLED true mean the sound is OFF (default false: on);
// IS_CAHT_POP_EFFECTS_ENABLED true means chat bubbles are on (default true). Constants only.
#pragma once

struct SK {
    static constexpr const char* TAG = "SK";
    static constexpr const char* IS_GUIDED = "is_guided";
    static constexpr const char* IS_GIVEUP_TIP = "is_giveup_tip";
    static constexpr const char* IS_EFFECTS_ENABLED = "is_effects_enabled";
    static constexpr const char* IS_CAHT_EFFECTS_ENABLED = "is_chat_effects_enabled";
    static constexpr const char* IS_CAHT_POP_EFFECTS_ENABLED = "is_chat_pop_effects_enabled";

    static constexpr bool IS_GUIDED_DEFAULT = false;
    static constexpr bool IS_EFFECTS_ENABLED_DEFAULT = false;
    static constexpr bool IS_CAHT_EFFECTS_ENABLED_DEFAULT = false;
    static constexpr bool IS_CAHT_POP_EFFECTS_ENABLED_DEFAULT = true;

    // Other stored values named where they are used.
    static constexpr const char* UIN = "__uin";
    static constexpr const char* SHOCK = "SHOCK";
    static constexpr const char* NEWFRIEND = "NEWFRIEND";
    static constexpr const char* GAME_SPOT_USERID = "GAME_SPOT_USERID";
};

// Positions of purchase prompts; nothing reads them.
struct UserActionPos {
    static constexpr const char* TAG = "UserActionPos";
    static constexpr int SHOP_REF = 139;
    static constexpr int BR_DEALER_LACK = 141;
    static constexpr int BR_SIT_LACK = 142;
    static constexpr int BR_MYSELF_ADD = 143;
    static constexpr int ENTER_ROOM_LACK = 144;
    static constexpr int ROOM_SIT_LACK = 145;
    static constexpr int ROOM_SIT_AUTO_LACK = 146;
    static constexpr int ROOM_CHANGE_CHIP = 147;
    static constexpr int GAME_POCHAN = 148;
    static constexpr int CREATE_ROOM_LACK = 149;
    static constexpr int CUSTOM_CREATE_ROOM_LACK = 150;
    static constexpr int PRIVATE_ROOM_SIT_LACK = 151;
    static constexpr int ROOM_SHOP_CAR = 152;
    static constexpr int ACTIVITY_CENTER = 122;
    static constexpr int ACTIVITY_NOTICE = 123;
    static constexpr int ACTIVITY_SHOP = 124;
    static constexpr int ACTIVITY_ELSE = 125;
};
