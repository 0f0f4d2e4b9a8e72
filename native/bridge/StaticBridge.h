// The engine's bridge to static methods of the phone's native classes. A call names a class and a
// method and passes either an Android-style argument list with its signature, or (iOS style) one
// record of named values whose callbacks travel as named fields. The result says whether the call
// could be made and carries the method's return value. A callback is called by the native side
// later with one argument, on the frame loop: at most once for an answer; a listener (the keyboard's,
// the speech recognition's) once per event, for as long as the host keeps it.
// One bridge is installed for the process (the phone's, or a FakeHost on the desktop and in tests).
// Thread: frame loop only.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace native {

using BridgeCallback = std::function<void(const nlohmann::json& argument)>;

// An Android argument: boolean (Z), int (I), float (F), text (Ljava/lang/String;), or a callback,
// which the native side receives as an int handle (I).
using BridgeArg = std::variant<bool, int, float, std::string, BridgeCallback>;

struct BridgeResult {
    bool ok = false;      // the method exists and took these arguments
    nlohmann::json value; // its return value; null for none
};

class StaticBridge {
public:
    virtual ~StaticBridge() = default;

    // Android: `signature` in the JNI form, e.g. "(Ljava/lang/String;I)V".
    virtual BridgeResult callStaticMethod(const std::string& className, const std::string& methodName,
                                          const std::vector<BridgeArg>& args,
                                          const std::string& signature) = 0;
    // iOS: at most one record; callbacks as named fields.
    virtual BridgeResult callStaticMethod(const std::string& className, const std::string& methodName,
                                          const nlohmann::json& record,
                                          const std::map<std::string, BridgeCallback>& callbacks = {}) = 0;

    static void install(std::shared_ptr<StaticBridge> bridge);
    // The installed bridge; null before one is installed.
    static std::shared_ptr<StaticBridge> installed();
};

} // namespace native
