// The desk fingerprint that checked pushes carry: MD5 hex of the check text, "#", the check text.
// Check text: the seated users ordered by seat, each "uin&status&chips", joined by ","; "|"; the
// community cards joined by "&" (only for the board, fold and bet pushes); "|"; the pot. The server
// builds it from its own desk state after the change that the push announces. Stateless.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace srv {

struct FingerprintUser {
    std::int64_t uin = 0;
    int seatid = 0;
    int status = 0;
    std::int64_t chips = 0;
};

class Fingerprint {
public:
    static constexpr const char* TAG = "Fingerprint";

    static std::string checkText(std::vector<FingerprintUser> users, const std::vector<int>* cards,
                                 std::optional<std::int64_t> total);
    // The field value: digest "#" text; `corrupt` spoils the digest on purpose (a test flag).
    static std::string field(const std::string& checkText, bool corrupt);
};

} // namespace srv
