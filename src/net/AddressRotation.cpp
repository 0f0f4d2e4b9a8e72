#include "net/AddressRotation.h"

void AddressRotation::start(AddressList list) {
    addressList_ = std::move(list);
    connectTryTimes_ = 0;
}

std::optional<ServerAddress> AddressRotation::nextTry() {
    if (addressList_.empty() || usedUp()) {
        return std::nullopt;
    }
    const int index = connectTryTimes_ / tryTimesPerAddress;
    ++connectTryTimes_;
    return addressList_[static_cast<size_t>(index)];
}

void AddressRotation::clearTryTimesForCurrentAddress() {
    if (connectTryTimes_ == 0 || usedUp()) {
        return;
    }
    // The try in progress is number connectTryTimes_ - 1 (from 0); its address's first try is the
    // multiple of three below it. Using connectTryTimes_ itself would skip to the next address after
    // an open on an address's third try.
    connectTryTimes_ = (connectTryTimes_ - 1) / tryTimesPerAddress * tryTimesPerAddress;
}

bool AddressRotation::usedUp() const {
    return connectTryTimes_ >= tryTimesPerAddress * static_cast<int>(addressList_.size());
}

int AddressRotation::currentAddressNumber() const {
    return connectTryTimes_ == 0 ? 0 : (connectTryTimes_ - 1) / tryTimesPerAddress + 1;
}
