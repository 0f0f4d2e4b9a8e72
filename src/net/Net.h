// Net: the single network client `GameNet`. Owns the address rotation, the push table (`_ada`) and
// the message-name table (`_pbad`); speaks to the server only through the socket library `ferry`
// and the schema runtime. Connection: tries the host's addresses three times each, reacts to every
// socket event, shows and hides the reconnect overlay, reports a new working address and asks the
// host for new addresses when every one failed. Requests: `send` packs a plain-table body into the
// command's request message and calls the caller back exactly once (unless `clean` drops it), with the
// decoded answer, or with the time-out record {ret = -200} when there is no answer in time, the
// transport fails or the answer cannot be read (no message names it, a wrong sign, a body that does
// not parse); pushes are decoded and dispatched under their event.
// Made by `load` when the network module loads (again at a hot-update restart, after the socket
// library's event callbacks were dropped); the socket library's callbacks and the timer hold it
// weakly, so a dropped instance is never called. Frame-loop thread only.
//
// After an outage, the whole chain: the socket library reports the drop (native/ferry/ScriptFerry.h)
// and onDisconnect raises GLOBAL_WAIT_NETREQ {method "add", reConnect 1}, on which the overlay draws
// its reconnect layer (modules/global/GlobalController.cpp, GlobalView.cpp); the connection is tried
// again over the address rotation (net/AddressRotation.h: three tries an address, then new addresses
// from the host); onConnect removes the layer and raises LOGIN_NET_GOTO_LOGIN, the sign-in
// (TexasApi/TexasGameLogin.cpp: sign-in, checked configuration, own profile), which ends in the
// re-entry (TexasApi/TexasGameDesk.cpp, enterDesk: NET_INPUT_REQ); the table controller sends the
// enter and the enter push is the own entry, which rebuilds the seats on the table view
// (modules/game/GameControllerEntry.cpp: processInputGameEvt, onOwnEntry). Back from the background
// at the same desk the overlay re-queries the desk instead (GlobalController::queryDesk) and hands the
// answer to the table as the own entry.
#pragma once

#include "native/ferry/ScriptFerry.h"
#include "native/protobuf/MessageReader.h"
#include "native/protobuf/SchemaRuntime.h"
#include "net/AddressRotation.h"
#include "net/ETAdapter.h"
#include "net/NetResponse.h"
#include "net/PBAdapter.h"

#include <nlohmann/json.hpp>

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

// The request record of `send`.
struct NetRequest {
    std::optional<int> cmd;
    // Copied into the command's request message; absent: the box goes without a body.
    std::optional<nlohmann::json> body;
    std::function<void(const NetResponse&)> callback;
    std::optional<double> timeout; // seconds; 5 when absent, negative or not a number
    bool wait = false;             // shows the counted request spinner until the library calls back
    std::optional<std::string> txt;
    std::any handler;
};

class Net : public std::enable_shared_from_this<Net> {
public:
    static constexpr const char* TAG = "Net";
    static constexpr double kDefaultTimeout = 5.0;
    static constexpr int kReObtainIntervalSeconds = 5;
    static constexpr float kReRegDelay = 2.0f;

    enum class DataType { Scalar, Message, RepeatedMessage, RepeatedScalar };

    // Makes the instance and registers its socket event callback.
    static std::shared_ptr<Net> create(ferry::ScriptFerry& ferry,
                                       std::shared_ptr<native::pb::SchemaRuntime> schema);
    // Makes the process-wide GameNet anew.
    static void load(ferry::ScriptFerry& ferry, std::shared_ptr<native::pb::SchemaRuntime> schema);
    static void unload();

    // --- connection ---
    void start(AddressList list);
    std::optional<ServerAddress> connect();
    void clearTryTimesForCurrentAddress();
    void onConnect();
    void onDisconnect();
    void onConnectError();
    void onUncauthError(int code);
    void onSendError();
    void onAllAddressFailed();
    void requestOxaReObtainIP(bool force = false);
    // 2 s later signs in again on the open connection (a connection closed meanwhile is left alone:
    // its reconnect signs in when it opens). Every call makes its own retry.
    void reReg();
    void disconnect();
    bool isConnected() const;
    void pause();
    void resume();
    bool isPause() const;
    // Drops every pending request callback and every queued socket event.
    void clean();
    void onMsg(const ferry::BoxPtr& box);

    // --- requests ---
    void send(NetRequest request);
    ferry::BoxPtr packBox(std::string_view method, int cmd, const std::optional<nlohmann::json>& body);
    std::optional<NetResponse> unpackBox(const ferry::BoxPtr& box);
    // {model} of the command's response message carried by a checked signed body; nothing when the
    // sign does not match or the command has no response row.
    std::optional<NetResponse> getDataBySignedBody(const native::pb::MessageReader& signedBody, int cmd);
    static DataType getDataType(const nlohmann::json& value);
    // Whether `sign` is the MD5-with-Base64 of the upper-case hex text of the signing key then body.
    bool checkSign(const std::string& body, const std::string& sign) const;

    const AddressRotation& rotation() const { return rotation_; }
    int obtainTimeIp() const { return obtain_time_ip; }
    const ETAdapter& etAdapter() const { return _ada; }
    const PBAdapter& pbAdapter() const { return _pbad; }

    Net(ferry::ScriptFerry& ferry, std::shared_ptr<native::pb::SchemaRuntime> schema);
    ~Net();

private:
    void onEvent(const ferry::EventPtr& event);
    void onRequestEvent(const ferry::EventPtr& event, const NetRequest& request);
    std::optional<NetResponse> decode(int cmd, int ret, const std::string& body);

    ferry::ScriptFerry& ferry_;
    std::shared_ptr<native::pb::SchemaRuntime> schema_;
    AddressRotation rotation_;
    int obtain_time_ip = 0;
    // Requests sent with `wait` whose callback the library has not called yet.
    int waitingRequests_ = 0;
    unsigned reRegCalls_ = 0;
    ETAdapter _ada;
    PBAdapter _pbad;
    // The answer type of each command decoded so far, found once: the schema is this instance's
    // for its life.
    std::unordered_map<int, const google::protobuf::Message*> answerTypes_;
};

// The process-wide network client; null before the network module loads.
std::shared_ptr<Net> GameNetPtr();
Net& GameNet();
