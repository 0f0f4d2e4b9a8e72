// AddressRotation: the try counter of the server connection.
// Owns the host's address list and the number of tries started since the list was set; every address
// gets `tryTimesPerAddress` tries in list order. Pure state, no I/O: `Net` asks it which address the
// next try goes to and tells it when a connection opened. Frame-loop thread only.
#pragma once

#include "platform/ServerAddress.h"

#include <optional>

class AddressRotation {
public:
    static constexpr const char* TAG = "AddressRotation";
    static constexpr int tryTimesPerAddress = 3;

    // A new list: tries start again from its first address.
    void start(AddressList list);

    // Starts one try: the address it goes to, or nothing when the list is empty or used up.
    std::optional<ServerAddress> nextTry();

    // After an open: the next failure starts fresh tries on the address in use. A used-up count stays
    // used up, so an open on the last address cannot restart a rotation that only a new list restarts.
    // Repeating it (the sign-in retry runs the open steps again) changes nothing.
    void clearTryTimesForCurrentAddress();

    bool usedUp() const;
    // 1-based number of the address the latest try went to (0 before any try).
    int currentAddressNumber() const;
    int connectTryTimes() const { return connectTryTimes_; }
    const AddressList& addressList() const { return addressList_; }

private:
    AddressList addressList_;
    int connectTryTimes_ = 0;
    // Index of the address the latest try went to; the count alone cannot tell "third try of address
    // n in progress" from "address n+1 with its tries restarted".
    int currentIndex_ = -1;
};
