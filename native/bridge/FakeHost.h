// A stand-in for the phone's native side behind the static-method bridge, for the desktop build and
// the tests. It records every call, answers the calls it was told about (any other call "cannot be
// made": ok false), checks an Android call's arguments against its signature (a mismatch cannot be
// made either), and calls callbacks back as scripted — never inside the call itself, always later,
// from update(dt) on the frame loop, after the scripted delay. A test can also call a held callback
// itself, as the host would, with invokeCallback.
// Thread: frame loop only.
#pragma once

#include "native/bridge/StaticBridge.h"

#include <cstdint>

namespace native {

class FakeHost : public StaticBridge {
public:
    static constexpr const char* TAG = "FakeHost";

    struct Call {
        std::string className;
        std::string method;
        bool android = false;
        std::string signature; // Android only
        // Android: the argument list; iOS: the record. A callback shows as {"callback": handle}.
        nlohmann::json args;
    };

    struct Later {
        int callbackIndex = 0; // Android: which callback argument, counted from 0 in list order
        std::string field;     // iOS: the record's field that holds the callback
        nlohmann::json argument;
        float delay = 0;   // seconds of update time; 0 = the next update
        bool keep = false; // a listener: the host keeps the callback for further calls
    };

    struct Reply {
        bool ok = true;
        nlohmann::json result;
        std::vector<Later> callbacks;
    };

    // How the host answers this method from now on (replacing an earlier script for it).
    void answer(const std::string& className, const std::string& method, Reply reply);

    BridgeResult callStaticMethod(const std::string& className, const std::string& methodName,
                                  const std::vector<BridgeArg>& args, const std::string& signature) override;
    BridgeResult callStaticMethod(const std::string& className, const std::string& methodName,
                                  const nlohmann::json& record,
                                  const std::map<std::string, BridgeCallback>& callbacks = {}) override;

    const std::vector<Call>& calls() const { return calls_; }
    std::vector<Call> callsOf(const std::string& method) const;
    void clearCalls() { calls_.clear(); }

    // Runs the scripted callbacks that are due, in the order they were scheduled.
    void update(float dt);
    // Calls a held callback; false when the handle is unknown or was already let go. It is let go
    // after the call unless `keep` (a listener's).
    bool invokeCallback(int handle, const nlohmann::json& argument, bool keep = false);
    // Callbacks handed over and not called yet.
    size_t heldCallbacks() const { return held_.size(); }

private:
    struct Due {
        int handle;
        nlohmann::json argument;
        double at;
        bool keep;
    };

    int hold(BridgeCallback callback);
    BridgeResult finish(Call call, const std::vector<int>& handles, const std::map<std::string, int>& named);

    std::map<std::string, Reply> script_; // by "class.method"
    std::vector<Call> calls_;
    std::map<int, BridgeCallback> held_;
    std::vector<Due> due_;
    int nextHandle_ = 1;
    double clock_ = 0;
};

} // namespace native
