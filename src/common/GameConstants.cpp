/*
 * Turns a self-check kind into its fixed label through one switch, without any state, so unknown
 * values get text too.
 */
#include "common/GameConstants.h"

std::string GameConstants::getUICheckTypeDescription(int kind) {
    switch (kind) {
    case CHECKUI_USERS:
        return "牌桌用户";
    case CHECKUI_SHARE_CARDS:
        return "各公共牌";
    case CHECKUI_HANDCARDS:
        return "本人手牌";
    case CHECKUI_CHIPS:
        return "底池筹码";
    case CHECKUI_OTHER_HANDCARDS:
        return "他人手牌";
    default:
        return "未知类型";
    }
}
