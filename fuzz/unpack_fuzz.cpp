// Box unpacking as the network client does it for every answer and push: a command (mostly one with
// a response message), a result code, the flag and a body that is a message of the schema or any
// bytes, plain or as a signed body with the right sign or one character off. Checked on every run:
// a refusal or an empty body gives the record without a model, a wrong sign gives nothing, and a
// right sign gives exactly what the same body unsigned gives.
#include "MessageGen.h"

#include "framework/Ko.h"
#include "native/NativeLog.h"
#include "native/ferry/ScriptFerry.h"
#include "native/konative/KoNative.h"
#include "native/protobuf/SchemaRuntime.h"
#include "net/Net.h"
#include "res/config/GameGlobals.h"

#include <cstdlib>

namespace {

struct Fixture {
    ferry::ScriptFerry ferry;
    std::shared_ptr<native::pb::SchemaRuntime> schema;
    std::shared_ptr<Net> net;
    std::vector<int> commands;

    Fixture() {
        ko::load();
        ko::log().setSink([](const std::string&) {});
        native::setLogSink([](native::LogLevel, std::string_view, std::string_view) {});
        G().UNITY_PAY_SECRET = "fuzz-signing-key-0123456789abcdef";
        schema = native::pb::SchemaRuntime::create({std::string(TEXAS_SOURCE_ROOT) + "/res"});
        if (!schema->import("texas_net.proto")) {
            std::abort();
        }
        net = Net::create(ferry, schema);
        for (const auto& [cmd, name] : net->pbAdapter().responseTable()) {
            commands.push_back(cmd);
        }
    }

    std::string sign(const std::string& inner) const {
        static constexpr char kDigits[] = "0123456789ABCDEF";
        std::string hex;
        for (const unsigned char c : G().UNITY_PAY_SECRET + inner) {
            hex += kDigits[c >> 4];
            hex += kDigits[c & 15];
        }
        return native::KoNative::md5WithBase64(hex);
    }

    std::string signedBody(const std::string& inner, std::string signature) const {
        auto message = schema->newMessage(net->pbAdapter().getSignPBName());
        const auto* d = message->GetDescriptor();
        message->GetReflection()->SetString(message.get(), d->FindFieldByName("body"), inner);
        message->GetReflection()->SetString(message.get(), d->FindFieldByName("sign"), std::move(signature));
        return native::pb::SchemaRuntime::serialize(*message);
    }

    std::optional<NetResponse> unpack(int cmd, int ret, int flag, std::string body) {
        auto box = ferry.createBox();
        box->setCmd(cmd);
        box->frame().ret = ret;
        box->frame().flag = static_cast<uint8_t>(flag);
        box->setBody(std::move(body));
        return net->unpackBox(box);
    }
};

Fixture& fixture() {
    static Fixture* f = new Fixture();
    return *f;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fixture& fx = fixture();
    FuzzedDataProvider in(data, size);
    const int cmd = in.ConsumeIntegralInRange<int>(0, 9) != 0
                        ? fx.commands[in.ConsumeIntegralInRange<size_t>(0, fx.commands.size() - 1)]
                        : in.ConsumeIntegral<int32_t>();
    const int ret =
        in.ConsumeIntegralInRange<int>(0, 7) != 0 ? 0 : static_cast<int>(fuzzgen::wholeNumber(in));
    const int mode = in.ConsumeIntegralInRange<int>(0, 3); // plain, signed right, signed wrong, flag 1 raw
    std::string inner;
    const auto name = fx.net->pbAdapter().findPBNameByCmd("rsp", cmd);
    if (name && in.ConsumeBool()) {
        auto message = fx.schema->newMessage(*name);
        fuzzgen::fill(*message, in);
        inner = native::pb::SchemaRuntime::serialize(*message);
    } else {
        inner = in.ConsumeRemainingBytesAsString();
    }

    std::string body = inner;
    if (mode == 1) {
        body = fx.signedBody(inner, fx.sign(inner));
    } else if (mode == 2) {
        std::string wrong = fx.sign(inner);
        wrong[0] = wrong[0] == 'A' ? 'B' : 'A';
        body = fx.signedBody(inner, wrong);
    }
    const bool empty = body.empty();
    const auto record = fx.unpack(cmd, ret, mode == 0 ? 0 : 1, body);

    if (ret != 0 || empty) {
        if (!record || record->ret != ret || record->hasModel()) {
            std::abort(); // a refusal or an empty body is the bare record
        }
        return 0;
    }
    if (mode == 2 && record) {
        std::abort(); // a wrong sign is never read
    }
    if (mode == 1) {
        const auto plain = fx.unpack(cmd, 0, 0, inner);
        // (An empty inner body reads as an empty message of the command's answer, where there is one.)
        if (inner.empty() ? record.has_value() != name.has_value()
                          : record.has_value() != plain.has_value()) {
            std::abort(); // a right sign reads as the body itself
        }
        if (record && plain && record->model.valid() && record->model.toTable() != plain->model.toTable()) {
            std::abort();
        }
    }
    if (record && record->model.valid()) {
        (void)record->model.toTable();
    }
    return 0;
}
