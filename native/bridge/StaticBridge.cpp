/*
 * Keeps the process's one installed bridge in a function-local static, which is constructed on its
 * first use.
 */
#include "native/bridge/StaticBridge.h"

namespace native {
namespace {
std::shared_ptr<StaticBridge>& slot() {
    static std::shared_ptr<StaticBridge> bridge;
    return bridge;
}
} // namespace

void StaticBridge::install(std::shared_ptr<StaticBridge> bridge) {
    slot() = std::move(bridge);
}

std::shared_ptr<StaticBridge> StaticBridge::installed() {
    return slot();
}

} // namespace native
