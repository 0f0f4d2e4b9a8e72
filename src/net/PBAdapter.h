// PBAdapter: the message-name table. For each command, the full name of the Protocol Buffers message
// its request carries ("req") and the one its answer or push carries ("rsp"), as declared in the
// schema file texas_net.proto under the package "texas.net.proto". Fixed at construction; frame-loop
// thread.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

class PBAdapter {
public:
    static constexpr const char* TAG = "PBAdapter";
    static constexpr const char* kPackagePrefix = "texas.net.proto.";

    PBAdapter();

    // The full message name of a command for method "req" or "rsp" (kept by the adapter, so that no
    // push makes it again); nothing (logged) without a row.
    std::optional<std::string_view> findPBNameByCmd(std::string_view method, int cmd) const;
    std::string getSignPBName() const { return std::string(kPackagePrefix) + "SignedBody"; }

    const std::map<int, std::string>& requestTable() const { return _reqtable; }
    const std::map<int, std::string>& responseTable() const { return _rsptable; }

private:
    std::map<int, std::string> _reqtable;
    std::map<int, std::string> _rsptable;
    // The same rows with the package prefix.
    std::map<int, std::string> _reqFull;
    std::map<int, std::string> _rspFull;
};
