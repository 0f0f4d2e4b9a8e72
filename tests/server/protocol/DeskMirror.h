// The part of a desk that the fingerprint covers, kept from the pushes the way the client's desk
// model keeps it (seated users with status and chips, the community cards, the pot), including
// the table's end-of-hand clear after a result, and the chips and status changes between hands.
// apply() compares a push's fingerprint with the mirror's own after the push is applied.
#pragma once

#include "WireClient.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class DeskMirror {
public:
    // Applies the push; for a checked push returns whether its fingerprint matches (else true).
    bool apply(const Push& push, std::int64_t me);
    int checked() const { return checked_; }
    const std::string& lastMismatch() const { return lastMismatch_; }

private:
    struct User {
        int seat = 0;
        std::int64_t status = 0;
        std::int64_t chips = 0;
    };
    void takeUsers(const native::pb::MessageReader& m);
    std::string text(bool cards, std::int64_t leaveOut) const;
    bool compare(const native::pb::MessageReader& m, bool cards, std::int64_t leaveOut);

    std::map<std::int64_t, User> seated_;
    std::vector<std::int64_t> board_;
    std::optional<std::int64_t> total_;
    int checked_ = 0;
    std::string lastMismatch_;
};
