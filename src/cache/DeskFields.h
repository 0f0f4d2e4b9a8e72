// DeskFields: the field-name tables of the desk model's records (server name to member), and the
// lists of user fields each push copies. Used only by the desk model's implementation files.
#pragma once

#include "cache/Desk.h"
#include "cache/DeskProps.h"

#include <array>
#include <string_view>

namespace deskfields {

// Copied from each user entry of the start, second start, result and stand-up pushes.
#define TEXAS_DESK_START_USER_FIELDS                                                                         \
    "status", "gold", "chips", "uin", "nick", "seatid", "sex", "round_chips", "occupy_time",                 \
        "occupy_status", "call_time_using", "openid"

inline constexpr std::array<std::string_view, 12> kStartUserFields = {TEXAS_DESK_START_USER_FIELDS};
inline constexpr std::array<std::string_view, 14> kSitDownUserFields = {TEXAS_DESK_START_USER_FIELDS,
                                                                        "hiding", "portrait"};
inline constexpr std::array<std::string_view, 15> kEnterUserFields = {TEXAS_DESK_START_USER_FIELDS, "hiding",
                                                                      "portrait", "call_time_count"};

#undef TEXAS_DESK_START_USER_FIELDS

const deskprops::Table<Desk>& desk();
const deskprops::Table<DeskUser>& user();
const deskprops::Table<DeskPlayInfo>& playInfo();
const deskprops::Table<DeskCustomizeInfo>& customizeInfo();

} // namespace deskfields
