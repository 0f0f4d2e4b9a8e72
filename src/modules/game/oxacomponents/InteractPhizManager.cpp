#include "modules/game/oxacomponents/InteractPhizManager.h"

#include "engine/render/ArmatureDataManager.h"
#include "framework/log/Log.h"
#include "res/GameRes.h"
#include "res/GameTxt.h"

namespace {
std::unique_ptr<InteractPhizManager>& slot() {
    static std::unique_ptr<InteractPhizManager> m;
    return m;
}
} // namespace

InteractPhizManager& InteractPhizManager::get() {
    if (!slot()) {
        slot() = std::make_unique<InteractPhizManager>();
    }
    return *slot();
}

void InteractPhizManager::reset() {
    slot() = std::make_unique<InteractPhizManager>();
}

void InteractPhizManager::init() {
    registered_ = 0;
    for (const auto& name : GameTxt::list("phizStrings")) {
        const std::string file = GameRes::path("chat_animation_" + name);
        if (!file.empty() && eng::ArmatureDataManager::getInstance().addArmatureFileInfo(file)) {
            ++registered_;
        }
    }
    inFlight_ = 0;
}

std::vector<std::shared_ptr<eng::Node>>
InteractPhizManager::playArmatureAnimation(const eng::Vec2&, const eng::Vec2&, int id, bool) {
    logd("emoticon " + std::to_string(id) + " has no animation in this build", TAG);
    return {};
}
