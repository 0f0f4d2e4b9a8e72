#include "modules/dialog/DialogController.h"

#include "modules/dialog/DialogNames.h"

#include "core/ET.h"
#include "core/LayerManager.h"
#include "framework/Ko.h"
#include "framework/event/Payload.h"
#include "res/config/GameStatus.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace {
std::map<std::string, DialogController::Factory>& factories() {
    static std::map<std::string, DialogController::Factory> f;
    return f;
}
// The z-order a request asks for: a number not above the cap (fractions cut toward zero), and one an
// int holds; anything else is not applied.
std::optional<int> askedZOrder(const nlohmann::json& value) {
    constexpr double kLowest = std::numeric_limits<int>::min();
    double z = 0;
    if (value.is_number_unsigned()) {
        z = static_cast<double>(value.get<std::uint64_t>());
    } else if (value.is_number_integer()) {
        z = static_cast<double>(value.get<std::int64_t>());
    } else if (value.is_number_float()) {
        z = std::trunc(value.get<double>());
    } else {
        return std::nullopt;
    }
    if (!(z >= kLowest && z <= GAME_LAYER_DIALOG_ZORDER_TOP)) {
        logd("popup z-order " + value.dump() + " not applied", DialogController::TAG);
        return std::nullopt;
    }
    return static_cast<int>(z);
}

} // namespace

const std::vector<std::string>& DialogController::names() {
    static const std::vector<std::string> n = {DialogName::dialog, DialogName::gamer,    DialogName::setting,
                                               DialogName::share,  DialogName::straddle, DialogName::supply};
    return n;
}

void DialogController::setFactory(const std::string& name, Factory factory) {
    factories()[name] = std::move(factory);
}

std::shared_ptr<DialogController> DialogController::make() {
    std::shared_ptr<DialogController> d(new DialogController());
    d->initEvent();
    return d;
}

void DialogController::initEvent() {
    std::weak_ptr<DialogController> self = weak_from_this();
    ko::event().addEvent(ET::OPEN_VIEW_DIALOG, [self](const std::any& p) -> std::any {
        const auto d = self.lock();
        if (!d) {
            return {};
        }
        auto popup = d->open(payload::table(p));
        return popup ? std::any(popup) : std::any();
    });
    ko::event().addEvent(ET::REMOVE_VIEW_DIALOG, [self](const std::any& p) {
        const auto d = self.lock();
        const auto request = payload::table(p);
        if (d && request.is_object() && request.contains("name") && request["name"].is_string()) {
            d->close(request["name"].get<std::string>());
        }
    });
    // The buy-in information requests belong to the buy-in popup's module.
    ko::event().addEvent(ET::CHIPS_EXCHANGE_CFG,
                         [] { logd("CHIPS_EXCHANGE_CFG: no buy-in popup yet", TAG); });
    ko::event().addEvent(ET::GET_SUPPLY_CHIPS_INFO,
                         [] { logd("GET_SUPPLY_CHIPS_INFO: no buy-in popup yet", TAG); });
}

void DialogController::removeAllEvent() {
    for (int id :
         {ET::OPEN_VIEW_DIALOG, ET::REMOVE_VIEW_DIALOG, ET::CHIPS_EXCHANGE_CFG, ET::GET_SUPPLY_CHIPS_INFO}) {
        ko::event().removeEvent(id);
    }
}

void DialogController::remove() {
    close(DialogName::all);
    removeAllEvent();
}

std::shared_ptr<eng::Node> DialogController::openPopup(const std::string& name) const {
    const auto it = open_.find(name);
    if (it == open_.end()) {
        return nullptr;
    }
    auto popup = it->second.lock();
    return popup && popup->getParent() ? popup : nullptr;
}

std::shared_ptr<eng::Node> DialogController::open(const nlohmann::json& request) {
    if (!request.is_object() || !request.contains("name") || !request["name"].is_string()) {
        logw("OPEN_VIEW_DIALOG without a name", TAG);
        return nullptr;
    }
    const std::string name = request["name"].get<std::string>();
    const auto& known = names();
    if (std::find(known.begin(), known.end(), name) == known.end()) {
        logw("no popup named " + name, TAG);
        return nullptr;
    }
    if (openPopup(name)) {
        return nullptr;
    }
    const auto layer = LayerManager::get().DialogLayer;
    if (!layer) {
        loge("no DialogLayer for popup " + name, TAG);
        return nullptr;
    }
    const nlohmann::json data = request.value("data", nlohmann::json::object());
    const auto it = factories().find(name);
    auto popup = it != factories().end() && it->second ? it->second(data) : eng::Node::create();
    if (!popup) {
        return nullptr;
    }
    popup->setName(name);
    int z = popup->getLocalZOrder();
    if (const auto asked = askedZOrder(request.value("zorder", nlohmann::json()))) {
        z = *asked;
    }
    layer->addChild(popup, z);
    open_[name] = popup;
    return popup;
}

void DialogController::close(const std::string& name) {
    for (auto it = open_.begin(); it != open_.end();) {
        if (name == DialogName::all || it->first == name) {
            if (const auto popup = it->second.lock()) {
                popup->removeFromParent(true);
            }
            it = open_.erase(it);
        } else {
            ++it;
        }
    }
}
