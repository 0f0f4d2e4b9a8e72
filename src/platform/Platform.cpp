#include "platform/Platform.h"

AddressList Platform::reorderAddressList(const AddressList& list, const std::string& ip, int port) {
    AddressList front;
    AddressList back;
    bool found = false;
    for (const auto& entry : list) {
        if (!found && entry.ip == ip && entry.port == port) {
            found = true;
        }
        (found ? front : back).push_back(entry);
    }
    front.insert(front.end(), back.begin(), back.end());
    if (front.empty()) {
        front.push_back({ip, port});
    }
    return front;
}
