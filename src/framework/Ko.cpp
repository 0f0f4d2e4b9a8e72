/*
 * Keeps the one current Ko record in a function-local static and replaces it on load. The
 * replaceable clock and the id counter live outside the record, so a reload leaves both as they
 * are. The JSON pair reports bad text through its results instead of exceptions.
 */
#include "framework/Ko.h"

#include <chrono>

namespace ko {

namespace {

std::unique_ptr<Ko>& slot() {
    static std::unique_ptr<Ko> current;
    return current;
}

std::function<double()>& clock() {
    static std::function<double()> c;
    return c;
}

} // namespace

void load(std::string writablePath) {
    // The old record goes first, so nothing of its bus survives into the new run.
    slot().reset();
    // The record must be in the slot before the device facts are built, because Device::current
    // logs through get().
    slot() = std::make_unique<Ko>();
    slot()->random.seed(static_cast<std::mt19937::result_type>(getTime() * 1000.0));
    slot()->device = Device::current(std::move(writablePath));
}

Ko& get() {
    if (!slot()) {
        slot() = std::make_unique<Ko>();
    }
    return *slot();
}

double getTime() {
    // An empty function, as at start, means the system clock.
    if (clock()) {
        return clock()();
    }
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(now).count();
}

void setClock(std::function<double()> c) {
    clock() = std::move(c);
}

int getUID() {
    static int next = 0;
    return ++next;
}

namespace json {

std::string encode(const nlohmann::json& value) {
    // Invalid UTF-8 becomes the replacement character; the default handler would throw.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<nlohmann::json> decode(const std::string& text) {
    // With exceptions off, bad text gives a discarded value.
    auto v = nlohmann::json::parse(text, nullptr, false);
    if (v.is_discarded()) {
        return std::nullopt;
    }
    return v;
}

} // namespace json

} // namespace ko
