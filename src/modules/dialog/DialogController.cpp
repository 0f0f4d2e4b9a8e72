/*
 * Opens, finds and closes popups by name and answers the popup events. An open request is checked
 * against the known names, then create makes the popup with its factory, adds it to the dialog
 * layer and records it in views_, and only then does it get its data. The player card takes
 * another path: the profile is requested first, and the answer creates or updates the card.
 * Handlers and network callbacks that use the controller hold it weakly and do nothing once it is
 * gone.
 */
#include "modules/dialog/DialogController.h"

#include "modules/dialog/DialogNames.h"
#include "modules/dialog/DialogSetting.h"
#include "modules/dialog/DialogView.h"
#include "modules/dialog/GamerInDesk.h"
#include "modules/dialog/ShareInDesk.h"
#include "modules/dialog/StraddleSetView.h"
#include "modules/dialog/SupplyInDesk.h"

#include "cache/Cache.h"
#include "cache/Config.h"
#include "cache/User.h"
#include "core/ET.h"
#include "core/LayerManager.h"
#include "framework/Ko.h"
#include "framework/event/Payload.h"
#include "net/Net.h"
#include "res/GameTxt.h"
#include "res/config/CMD.h"
#include "res/config/GameStatus.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace {

// The map is static and not part of a controller, so a maker installed with setFactory also serves
// controllers made later.
std::map<std::string, DialogController::Factory>& factories() {
    static std::map<std::string, DialogController::Factory> f = {
        {DialogName::dialog, [] { return DialogView::create(); }},
        {DialogName::gamer, [] { return GamerInDesk::create(); }},
        {DialogName::setting, [] { return DialogSetting::create(); }},
        {DialogName::share, [] { return ShareInDesk::create(); }},
        {DialogName::straddle, [] { return StraddleSetView::create(); }},
        {DialogName::supply, [] { return SupplyInDesk::create(); }},
    };
    return f;
}

// The z-order a request asks for: a number not above the cap (fractions cut toward zero), and one an
// int holds; anything else is not applied.
std::optional<int> askedZOrder(const nlohmann::json& value) {
    constexpr double kLowest = std::numeric_limits<int>::min();
    double z = 0;
    // Unsigned is tested first because is_number_integer is true for unsigned values too. Read as
    // signed, 18446744073709551611 would become -5 and pass the range check.
    if (value.is_number_unsigned()) {
        z = static_cast<double>(value.get<std::uint64_t>());
    } else if (value.is_number_integer()) {
        z = static_cast<double>(value.get<std::int64_t>());
    } else if (value.is_number_float()) {
        z = std::trunc(value.get<double>());
    } else {
        return std::nullopt;
    }
    // Written as a negated range test so that NaN, which fails both comparisons, is rejected.
    // Converting a value outside the range of int would be undefined behaviour. A request of 2.9
    // has already been cut to 2 here.
    if (!(z >= kLowest && z <= GAME_LAYER_DIALOG_ZORDER_TOP)) {
        logd("popup z-order " + value.dump() + " not applied", DialogController::TAG);
        return std::nullopt;
    }
    return static_cast<int>(z);
}

// An empty text raises no toast; requestSupplyInfo relies on this when an error code has no
// configured message.
void toast(const std::string& text) {
    if (!text.empty()) {
        ko::event().dispatchEvent(ET::GLOBAL_TOAST, nlohmann::json{{"txt", text}});
    }
}

// Made at each call: a hot-update restart builds the event ids anew.
std::vector<int> registryEvents() {
    return {ET::OPEN_VIEW_DIALOG, ET::REMOVE_VIEW_DIALOG, ET::CHIPS_EXCHANGE_CFG, ET::GET_SUPPLY_CHIPS_INFO,
            ET::REMOVE_ALL_POPUP_WINDOW};
}

} // namespace

const std::vector<std::string>& DialogController::names() {
    static const std::vector<std::string> n = {DialogName::dialog, DialogName::gamer,    DialogName::setting,
                                               DialogName::share,  DialogName::straddle, DialogName::supply};
    return n;
}

// A name that names() does not list can be stored here, but open still rejects it. An empty
// factory makes create report that there is no maker.
void DialogController::setFactory(const std::string& name, Factory factory) {
    factories()[name] = std::move(factory);
}

std::shared_ptr<DialogController> DialogController::make() {
    // The constructor is private, so make_shared cannot be used. The shared_ptr has to exist
    // before initEvent, because weak_from_this would otherwise give an empty pointer and the
    // handlers would never reach the controller.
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
        // The pointer form of any_cast gives null instead of throwing when the payload is of
        // another type, and the request is then read as a plain table.
        const auto* withAnswers = std::any_cast<DialogOpen>(&p);
        const auto popup =
            withAnswers ? d->open(withAnswers->request, withAnswers->callbacks) : d->open(payload::table(p));
        // Cast to the base node type because any_cast on the receiving side must name the exact
        // stored type.
        return popup ? std::any(std::static_pointer_cast<eng::Node>(popup)) : std::any();
    });
    ko::event().addEvent(ET::REMOVE_VIEW_DIALOG, [self](const std::any& p) {
        const auto d = self.lock();
        const auto request = payload::table(p);
        if (d && request.is_object() && request.contains("name") && request["name"].is_string()) {
            d->close(request["name"].get<std::string>());
        }
    });
    ko::event().addEvent(ET::CHIPS_EXCHANGE_CFG, [] { logd("CHIPS_EXCHANGE_CFG is not handled", TAG); });
    ko::event().addEvent(ET::GET_SUPPLY_CHIPS_INFO, [self] {
        if (const auto d = self.lock()) {
            d->requestSupplyInfo();
        }
    });
    ko::event().addEvent(ET::REMOVE_ALL_POPUP_WINDOW, [self] {
        if (const auto d = self.lock()) {
            d->close(DialogName::all);
        }
    });
}

void DialogController::removeAllEvent() {
    // Works by event id, so an event added in initEvent must also be listed in registryEvents, or
    // it would stay registered after this.
    for (int id : registryEvents()) {
        ko::event().removeEvent(id);
    }
}

void DialogController::remove() {
    close(DialogName::all);
    removeAllEvent();
}

std::shared_ptr<DialogPopup> DialogController::openPopup(const std::string& name) const {
    const auto it = views_.find(name);
    if (it == views_.end()) {
        return nullptr;
    }
    auto popup = it->second.lock();
    // A popup counts as open only while it is alive, attached to a parent and not cleaned up. A
    // stale record may stay in views_ until close erases it or create overwrites it.
    return popup && popup->getParent() && !popup->isCleanedUp() ? popup : nullptr;
}

std::shared_ptr<DialogPopup> DialogController::open(const nlohmann::json& request,
                                                    const DialogCallbacks& callbacks) {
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
    const nlohmann::json data = request.value("data", nlohmann::json());
    // The card cannot be returned here, since it is made when the server's answer arrives.
    if (name == DialogName::gamer) {
        openGamerView(data);
        return nullptr;
    }
    if (auto popup = openPopup(name)) {
        return popup;
    }
    // create records the popup before initWithData runs, so a close request raised by the popup
    // while it starts finds it in views_. A missing zorder arrives as null and gives z 0.
    auto popup = create(name, request.value("zorder", nlohmann::json()));
    if (popup) {
        popup->initWithData(data, callbacks);
    }
    // The popup may have asked for its own close while it started.
    return openPopup(name);
}

std::shared_ptr<DialogPopup> DialogController::create(const std::string& name, const nlohmann::json& zorder) {
    const auto layer = LayerManager::get().DialogLayer;
    if (!layer) {
        loge("no DialogLayer for popup " + name, TAG);
        return nullptr;
    }
    const auto it = factories().find(name);
    // A missing entry, an empty factory and a factory that returns null all end in the same
    // warning, with nothing added to the layer.
    auto popup = it != factories().end() && it->second ? it->second() : nullptr;
    if (!popup) {
        logw("no maker for popup " + name, TAG);
        return nullptr;
    }
    popup->setName(name);
    layer->addChild(popup, askedZOrder(zorder).value_or(0));
    // The record is weak, so the layer's child reference keeps the popup alive. Assignment
    // replaces a stale record of the same name.
    views_[name] = popup;
    return popup;
}

void DialogController::close(const std::string& name) {
    // A copy first: a popup's remove may close or open another one.
    std::vector<std::shared_ptr<DialogPopup>> closing;
    // Records are erased before any remove runs, so a nested close of the same name finds nothing
    // and a popup opened from inside a remove keeps its new record. Expired records are dropped on
    // the way, and closing keeps the popups alive until the second loop is done.
    for (auto it = views_.begin(); it != views_.end();) {
        if (name == DialogName::all || it->first == name) {
            if (auto popup = it->second.lock()) {
                closing.push_back(std::move(popup));
            }
            it = views_.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& popup : closing) {
        popup->remove();
    }
}

void DialogController::openGamerView(const nlohmann::json& data) {
    const auto uin = data.is_object() ? payload::integer(data.value("uin", nlohmann::json())) : std::nullopt;
    const auto net = GameNetPtr();
    if (!uin || !net) {
        logw("player card asked without a uin or a network client", TAG);
        return;
    }
    std::optional<std::string> openid;
    // data is known to be an object here, because uin was found in it.
    if (data.contains("openid") && data["openid"].is_string()) {
        openid = data["openid"].get<std::string>();
    }
    std::weak_ptr<DialogController> self = weak_from_this();
    NetRequest request;
    request.cmd = CMD::USER_INFO;
    request.body = nlohmann::json{{"other_uin", *uin}};
    // The callback keeps its own copies of uin and openid, since data belongs to the caller and
    // may be gone when the answer comes.
    request.callback = [self, uin = *uin, openid](const NetResponse& rsp) {
        const auto d = self.lock();
        if (!d) {
            return;
        }
        if (rsp.ret != 0) {
            toast(GameTxt::text("tip_error_user_info"));
            return;
        }
        auto& user = *Cache::instance().user;
        // When the card asked for is the player's own, the fresh profile also updates the cached
        // user.
        if (rsp.hasModel() && user.uin() == uin) {
            user.updateCacheByUseInfo(rsp.model, uin);
        }
        // Looked up when the answer arrives, not when the request is sent, as the card may have
        // opened or closed in between. Of two quick requests, the first answer makes the card and
        // the second updates it.
        auto card = d->openPopup(DialogName::gamer);
        if (!card) {
            card = d->create(DialogName::gamer, nlohmann::json());
        }
        if (card) {
            card->updateWithData(uin, rsp.model, openid);
        }
    };
    net->send(std::move(request));
}

void DialogController::requestSupplyInfo() {
    const auto net = GameNetPtr();
    if (!net) {
        return;
    }
    std::weak_ptr<DialogController> self = weak_from_this();
    NetRequest request;
    request.cmd = CMD::CMD_GET_SUPPLY_CHIPS_INFO;
    request.body = nlohmann::json::object();
    request.callback = [self](const NetResponse& rsp) {
        const auto d = self.lock();
        if (!d) {
            return;
        }
        if (rsp.ret != 0) {
            const auto& config = Cache::instance().Config;
            // A missing configuration or an unknown code gives an empty text, which toast drops.
            toast(config ? config->getErrorMsg(rsp.ret).value_or("") : "");
            return;
        }
        if (!rsp.hasModel()) {
            return;
        }
        // Never opens the popup itself: if it was closed while the request was under way, the
        // answer is discarded.
        if (const auto popup = d->openPopup(DialogName::supply)) {
            popup->updateWithData(rsp.model);
        }
    };
    net->send(std::move(request));
}
