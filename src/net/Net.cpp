/*
 * Runs the client's server connection and the traffic on it. An open, close or error from the
 * ferry moves the address rotation on or resets it, and when the rotation is used up the host is
 * asked for new addresses. A request is packed into a box, sent, and answered through its own
 * callback; a box that arrives as a push goes through the same unpacking and then to the push
 * table. Delayed and foreign callbacks hold the Net weakly, so it must be owned by a shared_ptr,
 * which create() sees to.
 */
#include "net/Net.h"

#include "core/ET.h"
#include "engine/core/Director.h"
#include "framework/Ko.h"
#include "native/konative/KoNative.h"
#include "native/protobuf/TableFill.h"
#include "platform/Platform.h"
#include "res/GameTxt.h"
#include "res/config/GameGlobals.h"
#include "res/config/GameStatus.h"

#include <google/protobuf/message.h>

#include <cmath>
#include <limits>

namespace {

std::shared_ptr<Net>& gameNetSlot() {
    static std::shared_ptr<Net> net;
    return net;
}

// Two digits per byte, high half first: 0xAF gives 10 and 15, so "AF". The loop variable is
// unsigned because a signed char from 0x80 up would be negative after the shift and index before
// the digit table.
std::string upperHex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const unsigned char c : bytes) {
        out.push_back(kDigits[c >> 4]);
        out.push_back(kDigits[c & 0x0F]);
    }
    return out;
}

// The payload's "method" adds or removes one wait. Waits of the connection carry "reConnect",
// those of single requests do not, and each add needs its remove.
void dispatchWait(const nlohmann::json& payload) {
    ko::event().dispatchEvent(ET::GLOBAL_WAIT_NETREQ, payload);
}

} // namespace

std::shared_ptr<Net> GameNetPtr() {
    return gameNetSlot();
}

// Valid only between load() and unload(); outside that span the slot is empty and this
// dereferences null. Code that may run then takes GameNetPtr() and tests it.
Net& GameNet() {
    return *gameNetSlot();
}

Net::Net(ferry::ScriptFerry& ferry, std::shared_ptr<native::pb::SchemaRuntime> schema)
    : ferry_(ferry), schema_(std::move(schema)) {}

// Drops the reReg timers still pending for this owner.
Net::~Net() {
    eng::Director::getInstance()->getScheduler().unscheduleAllForOwner(this);
}

// The callback is registered here and not in the constructor, where no shared_ptr owns the object
// yet and a weak pointer to it cannot be had.
std::shared_ptr<Net> Net::create(ferry::ScriptFerry& ferry,
                                 std::shared_ptr<native::pb::SchemaRuntime> schema) {
    auto net = std::make_shared<Net>(ferry, std::move(schema));
    std::weak_ptr<Net> weak = net;
    ferry.addEventCallback([weak](const ferry::EventPtr& event) {
        // The locked pointer keeps the Net alive until the event is handled, even if a listener
        // calls unload() meanwhile. Once the Net is gone the callback does nothing.
        if (const auto self = weak.lock()) {
            self->onEvent(event);
        }
    });
    return net;
}

void Net::load(ferry::ScriptFerry& ferry, std::shared_ptr<native::pb::SchemaRuntime> schema) {
    // The new Net is complete before it replaces the old one, so for a moment both exist.
    gameNetSlot() = create(ferry, std::move(schema));
}

void Net::unload() {
    gameNetSlot().reset();
}

// --- connection ---

void Net::start(AddressList list) {
    rotation_.start(std::move(list));
}

// Each call uses up one try. With two addresses at three tries each, six calls in a row without an
// open go out and the seventh returns nothing, leaving globals and ferry untouched.
std::optional<ServerAddress> Net::connect() {
    const auto address = rotation_.nextTry();
    if (!address) {
        return std::nullopt;
    }
    GameGlobals& g = G();
    g.SERVERIP = address->ip;
    g.SERVERPORT = address->port;
    logi("connect try " + std::to_string(rotation_.connectTryTimes()) + " address " +
             std::to_string(rotation_.currentAddressNumber()) + " " + address->ip + ":" +
             std::to_string(address->port),
         TAG);
    // The address has to be set first, as neither connect() nor start() takes one.
    ferry_.init(address->ip, address->port);
    if (ferry_.isRunning()) {
        ferry_.connect();
    } else {
        ferry_.start();
    }
    return address;
}

void Net::clearTryTimesForCurrentAddress() {
    rotation_.clearTryTimesForCurrentAddress();
}

void Net::onEvent(const ferry::EventPtr& event) {
    switch (event->getWhat()) {
    case ferry::EventType::open:
        onConnect();
        break;
    case ferry::EventType::close:
        onDisconnect();
        break;
    case ferry::EventType::error:
        // Only a failed open or send moves on to the next try; other error codes are logged and
        // leave the connection as it is.
        if (event->getCode() == ferry::ErrorCode::open || event->getCode() == ferry::ErrorCode::send) {
            onConnectError();
        } else {
            onUncauthError(static_cast<int>(event->getCode()));
        }
        break;
    case ferry::EventType::recv:
        onMsg(event->getBox());
        break;
    default:
        break;
    }
}

// Also run by reReg() on a connection that is already open, so its steps must bear repeating: the
// second run finds the address unchanged and the tries already reset.
void Net::onConnect() {
    ko::event().dispatchEvent(ET::LOGIN_NET_GOTO_LOGIN);
    dispatchWait({{"method", "remove"}, {"reConnect", 1}});
    GameGlobals& g = G();
    // The host hears of an address only when it differs from that of the previous open. The old
    // values are updated even without a platform bridge.
    if (g.SERVERIP != g.SERVERIP_OLD || g.SERVERPORT != g.SERVERPORT_OLD) {
        if (const auto& platform = ko::get().platform) {
            platform->updateOxaHostAndPort(rotation_.addressList(), g.SERVERIP.value_or(""),
                                           g.SERVERPORT.value_or(0));
        }
        g.SERVERIP_OLD = g.SERVERIP;
        g.SERVERPORT_OLD = g.SERVERPORT;
    }
    clearTryTimesForCurrentAddress();
}

void Net::onDisconnect() {
    dispatchWait({{"method", "add"}, {"reConnect", 1}, {"txt", GameTxt::text("reConnect")}});
    if (!G().GAME_BACKGROUND) {
        ferry_.connect();
    }
    if (!connect()) {
        onAllAddressFailed();
    }
}

void Net::onConnectError() {
    if (!connect()) {
        onAllAddressFailed();
    }
}

void Net::onUncauthError(int code) {
    logw("socket error with code " + std::to_string(code) + " ignored", TAG);
}

void Net::onSendError() {
    logw("send error", TAG);
}

void Net::onAllAddressFailed() {
    // A connection that is up needs no new addresses, even with the rotation used up.
    if (ferry_.isConnected()) {
        return;
    }
    logw("every server address failed; asking the host for new ones", TAG);
    ferry_.disconnect();
    requestOxaReObtainIP(false);
}

void Net::requestOxaReObtainIP(bool force) {
    // Whole seconds are compared, so the real gap can be almost a second shorter: with 5 s, a
    // request at 100.9 counts as 100 and one at 105.0 passes after 4.1 s.
    const int now = static_cast<int>(std::floor(ko::getTime()));
    if (!force && now - obtain_time_ip < kReObtainIntervalSeconds) {
        logi("new addresses asked for less than 5 s ago; dropped", TAG);
        return;
    }
    // Stamped before the bridge is tested, so a call that finds no bridge also starts the
    // interval, as does a forced one.
    obtain_time_ip = now;
    const auto& platform = ko::get().platform;
    if (!platform) {
        loge("no platform bridge to ask for new addresses", TAG);
        return;
    }
    std::weak_ptr<Net> weak = weak_from_this();
    platform->requestOxaReObtainIP([weak](int ret) {
        const auto self = weak.lock();
        // The host may answer much later; by then the Net may be gone or connected again, and the
        // answer is moot.
        if (!self || self->ferry_.isConnected()) {
            return;
        }
        if (ret == 0) {
            ko::event().dispatchEvent(ET::LOGIN_NET_IP_CHANGE);
        } else {
            self->connect();
        }
    });
}

void Net::reReg() {
    std::weak_ptr<Net> weak = weak_from_this();
    // Each call has its own timer: a second call within the 2 s is a second retry, not a replacement.
    eng::Director::getInstance()->getScheduler().scheduleOnce(
        eng::TimerOwner(weak_from_this()), "reReg" + std::to_string(++reRegCalls_),
        [weak](float) {
            const auto self = weak.lock();
            if (!self) {
                return;
            }
            // A socket that closed meanwhile is reconnecting; its open signs in.
            if (!self->ferry_.isConnected()) {
                logw("sign-in retry skipped: the connection closed meanwhile", TAG);
                return;
            }
            self->onConnect();
        },
        kReRegDelay);
}

void Net::disconnect() {
    ferry_.disconnect();
}

bool Net::isConnected() const {
    return ferry_.isConnected();
}

void Net::pause() {
    ferry_.pauseSchedule();
}

void Net::resume() {
    ferry_.resumeSchedule();
}

bool Net::isPause() const {
    return ferry_.isSchedulePaused();
}

void Net::clean() {
    // Callbacks and queued events go first, so that no dropped request can remove its wait a
    // second time after the loop below.
    ferry_.delAllRspCallbacks();
    ferry_.clearEvents();
    // The dropped requests never call back; their spinner counts go with them.
    for (; waitingRequests_ > 0; --waitingRequests_) {
        dispatchWait({{"method", "remove"}});
    }
}

void Net::onMsg(const ferry::BoxPtr& box) {
    if (!box) {
        return;
    }
    // A failed unpacking is passed on as nothing, which praseMsg logs.
    _ada.praseMsg(unpackBox(box), ko::event());
}

// --- requests ---

void Net::send(NetRequest request) {
    if (!request.cmd) {
        loge(" send cmd error  , args #1 cannot nil", TAG);
        return;
    }
    double seconds = request.timeout.value_or(kDefaultTimeout);
    // A time-out the socket library cannot count (negative, not a number, beyond a float) would fire
    // at once; it is checked before it becomes a float, which could not hold it.
    if (!std::isfinite(seconds) || seconds < 0 || seconds > std::numeric_limits<float>::max()) {
        logw("time-out of cmd " + std::to_string(*request.cmd) + " is not a usable number of seconds; " +
                 std::to_string(kDefaultTimeout) + " s taken",
             TAG);
        seconds = kDefaultTimeout;
    }
    const auto timeout = static_cast<float>(seconds);
    const ferry::BoxPtr box = packBox("req", *request.cmd, request.body);
    if (request.wait) {
        nlohmann::json payload = {{"method", "add"}};
        if (request.txt) {
            payload["txt"] = *request.txt;
        }
        // The add is dispatched before the send, so the remove from onRequestEvent cannot overtake
        // it.
        dispatchWait(payload);
        ++waitingRequests_;
    }
    // Copied before the call below: the lambda moves `request` away, and the order in which
    // arguments are evaluated is not fixed.
    std::any handler = request.handler;
    std::weak_ptr<Net> weak = weak_from_this();
    ferry_.send(
        box,
        [weak, request = std::move(request)](const ferry::EventPtr& event) {
            if (const auto self = weak.lock()) {
                self->onRequestEvent(event, request);
            }
        },
        timeout, std::move(handler));
}

void Net::onRequestEvent(const ferry::EventPtr& event, const NetRequest& request) {
    // The wait ends before the callback runs, and also without one, so a callback that sends the
    // next waiting request adds its own afterwards.
    if (request.wait) {
        if (waitingRequests_ > 0) {
            --waitingRequests_;
        }
        dispatchWait({{"method", "remove"}});
    }
    if (!request.callback) {
        return;
    }
    if (event->getWhat() == ferry::EventType::recv && event->getBox()) {
        if (const auto record = unpackBox(event->getBox())) {
            request.callback(*record);
            return;
        }
        // An answer that cannot be read is a failed request like a lost one: the caller hears of it
        // (and may retry) instead of waiting for ever.
        loge("answer to cmd " + std::to_string(request.cmd.value_or(0)) + " could not be unpacked", TAG);
    }
    // Only `ret` is set here; a callback must test it before it reads anything else.
    NetResponse failure;
    failure.ret = NET_WORK_ERROR::TIMEOUT;
    request.callback(failure);
}

// A list is judged by its first element alone, and an empty one counts as scalars.
Net::DataType Net::getDataType(const nlohmann::json& value) {
    if (value.is_array()) {
        return !value.empty() && value.front().is_object() ? DataType::RepeatedMessage
                                                           : DataType::RepeatedScalar;
    }
    return value.is_object() ? DataType::Message : DataType::Scalar;
}

// Returns a box in every case; when the body cannot be encoded, the command goes out without it.
ferry::BoxPtr Net::packBox(std::string_view method, int cmd, const std::optional<nlohmann::json>& body) {
    ferry::BoxPtr box = ferry_.createBox();
    box->setCmd(cmd);
    if (!body) {
        return box;
    }
    if (getDataType(*body) != DataType::Message) {
        loge("request body of cmd " + std::to_string(cmd) + " is not a table; sent without body", TAG);
        return box;
    }
    const auto name = _pbad.findPBNameByCmd(method, cmd);
    if (!name) {
        return box;
    }
    const auto message = schema_ ? schema_->newMessage(*name) : nullptr;
    if (!message) {
        loge("no message " + std::string(*name) + " in the schema; cmd " + std::to_string(cmd) +
                 " sent without body",
             TAG);
        return box;
    }
    native::pb::TableFill::fill(*message, *body);
    box->setBody(native::pb::SchemaRuntime::serialize(*message));
    return box;
}

// The first body of a command looks up its message type and keeps it in `answerTypes_`; later ones
// go straight to parsing. Failed lookups are not kept and run again next time.
std::optional<NetResponse> Net::decode(int cmd, int ret, const std::string& payload) {
    auto type = answerTypes_.find(cmd);
    if (type == answerTypes_.end()) {
        const auto name = _pbad.findPBNameByCmd("rsp", cmd);
        if (!name) {
            return std::nullopt;
        }
        const google::protobuf::Message* prototype = schema_ ? schema_->prototype(*name) : nullptr;
        if (prototype == nullptr) {
            loge("body of cmd " + std::to_string(cmd) + " does not parse as " + std::string(*name), TAG);
            return std::nullopt;
        }
        type = answerTypes_.emplace(cmd, prototype).first;
    }
    // `schema_` needs no test here: an entry exists only if the schema supplied its prototype.
    auto message = schema_->parseInArena(*type->second, payload);
    if (!message) {
        loge("body of cmd " + std::to_string(cmd) + " does not parse as " +
                 type->second->GetDescriptor()->full_name(),
             TAG);
        return std::nullopt;
    }
    NetResponse record;
    record.cmd = cmd;
    record.ret = ret;
    record.model = native::pb::MessageReader(std::move(message));
    return record;
}

// The box must not be null; both callers test it.
std::optional<NetResponse> Net::unpackBox(const ferry::BoxPtr& box) {
    NetResponse record;
    record.cmd = box->getCmd();
    record.ret = box->getRet();
    // With an error code or no body the record carries command and code alone. A `ret` of 5
    // reaches the caller as 5, and any body beside it is not read.
    if (record.ret != 0 || box->getBody().empty()) {
        return record;
    }
    // Flag 1 marks a wrapper holding the real body and its sign. The sign is checked over the
    // inner bytes as received, before they are decoded under the box's command.
    if (box->getFlag() == 1) {
        const auto signedBody = schema_ ? schema_->parse(_pbad.getSignPBName(), box->getBody()) : nullptr;
        if (!signedBody) {
            loge("signed body of cmd " + std::to_string(box->getCmd()) + " does not parse; dropped", TAG);
            return std::nullopt;
        }
        const native::pb::MessageReader reader(signedBody);
        const std::string inner = reader.getString("body").value_or("");
        if (!checkSign(inner, reader.getString("sign").value_or(""))) {
            loge("signed body of cmd " + std::to_string(box->getCmd()) + " has a wrong sign; dropped", TAG);
            return std::nullopt;
        }
        return decode(box->getCmd(), record.ret, inner);
    }
    return decode(box->getCmd(), record.ret, box->getBody());
}

// For a signed body found inside another message: `cmd` only picks the type to decode as, and the
// record's `ret` is 0.
std::optional<NetResponse> Net::getDataBySignedBody(const native::pb::MessageReader& signedBody, int cmd) {
    if (!signedBody.valid()) {
        return std::nullopt;
    }
    const std::string inner = signedBody.getString("body").value_or("");
    if (!checkSign(inner, signedBody.getString("sign").value_or(""))) {
        loge("signed body for cmd " + std::to_string(cmd) + " has a wrong sign", TAG);
        return std::nullopt;
    }
    auto record = decode(cmd, 0, inner);
    if (record) {
        // The signed body's record is the model alone.
        record->cmd.reset();
    }
    return record;
}

// Hashes the hex text of key and body, not their raw bytes, with the key in front. Key "k" and
// body "1" are the bytes 6B and 31, so the text "6B31" is hashed.
bool Net::checkSign(const std::string& body, const std::string& sign) const {
    const std::string& key = G().UNITY_PAY_SECRET;
    return native::KoNative::md5WithBase64(upperHex(key + body)) == sign;
}
