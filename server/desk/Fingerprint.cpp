/*
 * Writes a desk state as one line of text in a fixed order and puts the MD5 of that text in front.
 * `checkText` sorts its own copy of the users, so callers may pass them in any seat order.
 */
#include "server/desk/Fingerprint.h"

#include "server/net/Digest.h"

#include <algorithm>

namespace srv {

std::string Fingerprint::checkText(std::vector<FingerprintUser> users, const std::vector<int>* cards,
                                   std::optional<std::int64_t> total) {
    std::stable_sort(users.begin(), users.end(),
                     [](const FingerprintUser& a, const FingerprintUser& b) { return a.seatid < b.seatid; });
    std::string text;
    for (std::size_t i = 0; i < users.size(); ++i) {
        if (i) {
            text += ",";
        }
        text += std::to_string(users[i].uin) + "&" + std::to_string(users[i].status) + "&" +
                std::to_string(users[i].chips);
    }
    // Both bars are written even when the cards or the total are missing, so each part keeps its
    // place: one user and a total of 30 without cards give "7&1&500||30".
    text += "|";
    if (cards) {
        for (std::size_t i = 0; i < cards->size(); ++i) {
            if (i) {
                text += "&";
            }
            text += std::to_string((*cards)[i]);
        }
    }
    text += "|";
    if (total) {
        text += std::to_string(*total);
    }
    return text;
}

std::string Fingerprint::field(const std::string& checkText, bool corrupt) {
    std::string digest = Digest::md5Hex(checkText);
    // Swapping the first digit this way changes it whatever it was, so the digest is certain not
    // to match.
    if (corrupt) {
        digest[0] = digest[0] == '0' ? '1' : '0';
    }
    return digest + "#" + checkText;
}

} // namespace srv
