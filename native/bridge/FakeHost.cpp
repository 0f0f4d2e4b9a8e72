/*
 * Records bridge calls and answers them from scripted replies. Both forms of callStaticMethod
 * store their callbacks under integer handles, write those handles into the recorded arguments and
 * pass to finish, which looks up the reply and queues its callbacks. Queued callbacks wait for
 * update to reach their time on the internal clock, so a reply has to be scripted before the call
 * it answers, and update run after it.
 */
#include "native/bridge/FakeHost.h"

#include "native/NativeLog.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace native {
namespace {

std::string keyOf(const std::string& className, const std::string& method) {
    return className + "." + method;
}

// The argument type letters of a JNI signature ("(Ljava/lang/String;IZ)V" -> "SIZ", S for text), or
// nullopt when it is not one this bridge can carry.
std::optional<std::string> argumentTypes(const std::string& signature) {
    // The shortest accepted form is "()V", which gives an empty list of types and not nullopt.
    // What follows the closing bracket must exist but is not examined.
    if (signature.size() < 3 || signature.front() != '(') {
        return std::nullopt;
    }
    const size_t close = signature.find(')');
    if (close == std::string::npos || close + 1 >= signature.size()) {
        return std::nullopt;
    }
    std::string types;
    // For "(Ljava/lang/String;IZ)V" i goes 1, 19, 20 and stops at 21, the closing bracket, with
    // "SIZ" collected.
    for (size_t i = 1; i < close;) {
        const char c = signature[i];
        if (c == 'Z' || c == 'I' || c == 'F') {
            types.push_back(c);
            ++i;
        } else if (signature.compare(i, 18, "Ljava/lang/String;") == 0) {
            types.push_back('S');
            i += 18;
        } else {
            return std::nullopt;
        }
    }
    return types;
}

bool matches(const BridgeArg& arg, char type) {
    switch (type) {
    case 'Z':
        return std::holds_alternative<bool>(arg);
    case 'I':
        return std::holds_alternative<int>(arg) || std::holds_alternative<BridgeCallback>(arg);
    case 'F':
        return std::holds_alternative<float>(arg);
    default:
        return std::holds_alternative<std::string>(arg);
    }
}

} // namespace

// A second reply for the same class and method replaces the first.
void FakeHost::answer(const std::string& className, const std::string& method, Reply reply) {
    script_[keyOf(className, method)] = std::move(reply);
}

int FakeHost::hold(BridgeCallback callback) {
    const int handle = nextHandle_++;
    held_[handle] = std::move(callback);
    return handle;
}

BridgeResult FakeHost::callStaticMethod(const std::string& className, const std::string& methodName,
                                        const std::vector<BridgeArg>& args, const std::string& signature) {
    Call call{className, methodName, true, signature, nlohmann::json::array()};
    std::vector<int> handles;
    for (const BridgeArg& arg : args) {
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, BridgeCallback>) {
                    // Handles are listed in order of the callbacks alone: with arguments (text,
                    // callback, callback), callbackIndex 1 means the third argument.
                    handles.push_back(hold(v));
                    call.args.push_back({{"callback", handles.back()}});
                } else {
                    call.args.push_back(v);
                }
            },
            arg);
    }
    const auto types = argumentTypes(signature);
    bool fits = types && types->size() == args.size();
    for (size_t i = 0; fits && i < args.size(); ++i) {
        fits = matches(args[i], (*types)[i]);
    }
    if (!fits) {
        log(LogLevel::Warn, TAG, methodName + ": arguments do not fit the signature " + signature);
        calls_.push_back(std::move(call));
        // The refused call stays in the record, but its callbacks are dropped, so the handles
        // written there can no longer be invoked.
        for (int h : handles) {
            held_.erase(h);
        }
        return {};
    }
    return finish(std::move(call), handles, {});
}

BridgeResult FakeHost::callStaticMethod(const std::string& className, const std::string& methodName,
                                        const nlohmann::json& record,
                                        const std::map<std::string, BridgeCallback>& callbacks) {
    // A null record becomes an object so that the handles below have somewhere to go. With any
    // other non-object record the callbacks are held but their handles are not written into it.
    Call call{className, methodName, false, "", record.is_null() ? nlohmann::json::object() : record};
    std::map<std::string, int> named;
    for (const auto& [field, cb] : callbacks) {
        named[field] = hold(cb);
        if (call.args.is_object()) {
            call.args[field] = {{"callback", named[field]}};
        }
    }
    return finish(std::move(call), {}, named);
}

BridgeResult FakeHost::finish(Call call, const std::vector<int>& handles,
                              const std::map<std::string, int>& named) {
    // The lookup has to come before the move on the next line, which empties the names the key is
    // built from.
    auto it = script_.find(keyOf(call.className, call.method));
    calls_.push_back(std::move(call));
    if (it == script_.end() || !it->second.ok) {
        return {};
    }
    for (const Later& later : it->second.callbacks) {
        // 0 stands for no callback found, and such an entry is skipped. A field name, when given,
        // takes precedence over the index.
        int handle = 0;
        if (!later.field.empty()) {
            auto n = named.find(later.field);
            handle = n == named.end() ? 0 : n->second;
        } else if (later.callbackIndex >= 0 && static_cast<size_t>(later.callbackIndex) < handles.size()) {
            handle = handles[static_cast<size_t>(later.callbackIndex)];
        }
        if (handle != 0) {
            // A negative delay counts as 0: at clock 2.0, a delay of 0.5 is due at 2.5 and one of
            // -1 at 2.0. Even a zero delay waits for update instead of firing inside the call.
            due_.push_back(Due{handle, later.argument, clock_ + std::max(0.0f, later.delay), later.keep});
        }
    }
    return {true, it->second.result};
}

std::vector<FakeHost::Call> FakeHost::callsOf(const std::string& method) const {
    std::vector<Call> out;
    std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(out),
                 [&](const Call& c) { return c.method == method; });
    return out;
}

void FakeHost::update(float dt) {
    // The clock never runs backwards, but a dt of 0 still delivers what is already due.
    if (dt > 0) {
        clock_ += dt;
    }
    // A callback may make further calls that schedule more: take the due ones first.
    std::vector<Due> ready;
    // The stable partition keeps the order of queueing, not of due time: entries queued for 2.0
    // and then 1.0 run in that order if both are due.
    auto split =
        std::stable_partition(due_.begin(), due_.end(), [this](const Due& d) { return d.at <= clock_; });
    std::move(due_.begin(), split, std::back_inserter(ready));
    due_.erase(due_.begin(), split);
    for (const Due& d : ready) {
        invokeCallback(d.handle, d.argument, d.keep);
    }
}

// Returns false for a handle that is not held, including one already used up without keep. An
// empty callback still counts as delivered.
bool FakeHost::invokeCallback(int handle, const nlohmann::json& argument, bool keep) {
    auto it = held_.find(handle);
    if (it == held_.end()) {
        return false;
    }
    // The callback runs from a local copy, with a one-time entry erased beforehand, because it may
    // make bridge calls that change held_ and so must not depend on the iterator or the stored
    // object.
    BridgeCallback cb = keep ? it->second : std::move(it->second);
    if (!keep) {
        held_.erase(it);
    }
    if (cb) {
        cb(argument);
    }
    return true;
}

} // namespace native
