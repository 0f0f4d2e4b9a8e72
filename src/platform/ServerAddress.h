// ServerAddress: one entry of the host app's server list, {ip, port}, used in list order.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

struct ServerAddress {
    std::string ip;
    int port = 0;
    bool operator==(const ServerAddress&) const = default;
};

using AddressList = std::vector<ServerAddress>;

// The host's JSON array of {ip, port}; entries that are not records, or lack an ip, are skipped.
AddressList addressListFromJson(const nlohmann::json& array);
nlohmann::json addressListToJson(const AddressList& list);
