/*
 * Converts the host's server list between JSON and AddressList, keeping its order and leaving out
 * unusable entries on the way in.
 */
#include "platform/ServerAddress.h"

AddressList addressListFromJson(const nlohmann::json& array) {
    AddressList list;
    if (!array.is_array()) {
        return list;
    }
    for (const auto& entry : array) {
        if (!entry.is_object() || !entry.contains("ip") || !entry["ip"].is_string()) {
            continue;
        }
        // The port stays 0 when it is absent or neither a number nor text.
        ServerAddress address{entry["ip"].get<std::string>(), 0};
        const auto port = entry.find("port");
        if (port != entry.end()) {
            if (port->is_number()) {
                address.port = port->get<int>();
            } else if (port->is_string()) {
                // Leading digits count: "8080x" gives 8080 and "abc" gives 0.
                address.port = std::atoi(port->get<std::string>().c_str());
            }
        }
        list.push_back(std::move(address));
    }
    return list;
}

nlohmann::json addressListToJson(const AddressList& list) {
    nlohmann::json array = nlohmann::json::array();
    for (const auto& address : list) {
        array.push_back({{"ip", address.ip}, {"port", address.port}});
    }
    return array;
}
