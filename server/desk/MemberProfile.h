// Who a member of a desk is, as the pushes show them: uin, nick, sex, portrait address, the host
// app's open id, and whether the server plays them (a bot). Plain value.
#pragma once

#include <cstdint>
#include <string>

namespace srv {

struct MemberProfile {
    std::int64_t uin = 0;
    std::string nick;
    int sex = 0;
    std::string portrait;
    std::string openid;
    bool bot = false;
};

} // namespace srv
