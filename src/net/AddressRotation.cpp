#include "net/AddressRotation.h"

void AddressRotation::start(AddressList list) {
    addressList_ = std::move(list);
    connectTryTimes_ = 0;
    currentIndex_ = -1;
}

std::optional<ServerAddress> AddressRotation::nextTry() {
    if (addressList_.empty() || usedUp()) {
        return std::nullopt;
    }
    currentIndex_ = connectTryTimes_ / tryTimesPerAddress;
    ++connectTryTimes_;
    return addressList_[static_cast<size_t>(currentIndex_)];
}

void AddressRotation::clearTryTimesForCurrentAddress() {
    if (currentIndex_ < 0 || usedUp()) {
        return;
    }
    // Back to the first try of the address the latest try went to. Rounding the count itself down
    // would skip to the next address after an open on an address's third try.
    connectTryTimes_ = currentIndex_ * tryTimesPerAddress;
}

bool AddressRotation::usedUp() const {
    return connectTryTimes_ >= tryTimesPerAddress * static_cast<int>(addressList_.size());
}

int AddressRotation::currentAddressNumber() const {
    return currentIndex_ + 1;
}
