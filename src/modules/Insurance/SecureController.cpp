/*
 * Turns taps on the insurance icon into a pool query and puts the module's panels on the dialog
 * layer. The query's answer is not opened as a panel here: it goes out as an event, and whoever
 * handles it calls addLayerByType with the record. The flags _isApplied and _isValid steer which
 * panel opens and which icon image shows. Panels belong to the dialog layer once added, so they
 * are found again and removed purely by node name.
 */
#include "modules/Insurance/SecureController.h"

#include "cache/Cache.h"
#include "cache/User.h"
#include "core/ET.h"
#include "core/LayerManager.h"
#include "engine/ui/Button.h"
#include "framework/Ko.h"
#include "framework/log/Log.h"
#include "modules/Insurance/SecureBuy.h"
#include "modules/Insurance/SecureGiven.h"
#include "modules/Insurance/SecureList.h"
#include "modules/Insurance/SecureRule.h"
#include "modules/Insurance/SecureSupply.h"
#include "modules/Insurance/SecureTips.h"
#include "net/Net.h"
#include "res/GameRes.h"
#include "res/config/CMD.h"

namespace {

// The short names swept by a removeAllLayer call without a name. A new kind of panel has to be
// listed here, or it would stay open after resetInit.
constexpr const char* kShortNames[] = {"buy", "tips", "list", "give", "supply", "rule"};
constexpr float kIconZoom = 0.1f;

} // namespace

// Only the exact value 1 turns a flag on; 0, 2 or anything else leaves it off. The flags are
// initialised before the body runs because createSecureIcon already reads _isValid to choose the
// image.
SecureController::SecureController(const Params& params)
    : node_(params.node), _gui(params.parent), _isInsurance(params.insurance == 1),
      _isApplied(params.insurance_applied == 1), _isValid(params.insurance_valid == 1) {
    createSecureIcon();
    if (params.node) {
        params.node->setVisible(_isInsurance);
    }
}

std::string SecureController::nodeName(const std::string& shortName) {
    return "insurance_" + shortName;
}

// The button is remembered weakly, even when the lookup finds nothing, so a later
// updateInsuranceIcon simply does nothing without an icon.
void SecureController::createSecureIcon() {
    const auto node = node_.lock();
    const auto button = node ? eng::ui::Widget::seekAs<eng::ui::Button>(node, "btn_insurance") : nullptr;
    _btnSecure = button;
    if (!button) {
        logw("no insurance icon on the node", TAG);
        return;
    }
    updateInsuranceIcon();
    button->setPressedActionEnabled(true);
    button->setZoomScale(kIconZoom);
    // The handler captures nothing from the controller, so it may outlive it. The net object is
    // fetched on each tap, and a tap without one is ignored.
    button->addClickEventListener([](eng::ui::Widget*) {
        const auto net = GameNetPtr();
        if (!net) {
            return;
        }
        NetRequest request;
        request.cmd = CMD::CMD_INSURANCE_INFO;
        request.callback = [](const NetResponse& rsp) {
            if (rsp.ret != 0 || !rsp.hasModel()) {
                logd("pool query answered " + std::to_string(rsp.ret), TAG);
                return;
            }
            // Listeners receive a JSON copy of the record, not the message reader of the answer.
            ko::event().dispatchEvent(ET::INSURANCE_INFO,
                                      nlohmann::json{{"model", SecurePoolInfo::from(rsp.model).toJson()}});
        };
        net->send(std::move(request));
    });
}

// setInsuranceIsValid only stores the flag; call this afterwards to make the icon follow it.
void SecureController::updateInsuranceIcon() {
    if (const auto button = _btnSecure.lock()) {
        const std::string image = GameRes::path(_isValid ? "img_Bao_Xian_kai" : "img_Bao_Xian");
        button->loadTextures(image, image, image);
    }
}

// With _isApplied set, uin 7 and own uin 7 the insurer's panel opens; uin 8 or a missing uin opens
// the list. With _isApplied off the list opens even when the uin matches.
void SecureController::addLayerByType(const SecurePoolInfo& info) {
    if (_isApplied && info.uin && info.uin == Cache::instance().user->uin()) {
        addGivenLayer(info);
        return;
    }
    addListLayer(info);
}

// The panel arrives fully built. Without a dialog layer it is not kept here and goes away with the
// caller's last reference.
void SecureController::add(const std::shared_ptr<eng::Node>& panel) const {
    const auto& layer = LayerManager::get().DialogLayer;
    if (!layer) {
        logw("no dialog layer: " + panel->getName() + " not shown", TAG);
        return;
    }
    layer->addChild(panel);
}

void SecureController::addSupplyLayer(const nlohmann::json& setting) {
    // Only a JSON boolean counts: a missing flag or a number 1 reads as false, which selects the
    // investment form.
    const bool flag = setting.is_object() && setting.contains("flag") && setting["flag"].is_boolean() &&
                      setting["flag"].get<bool>();
    // A missing model becomes a null JSON value, which the conversion turns into a record of
    // defaults.
    const SecurePoolInfo model = SecurePoolInfo::from(
        setting.is_object() && setting.contains("model") ? setting["model"] : nlohmann::json());
    add(SecureSupply::create(flag, model));
}

void SecureController::addRulesLayer() {
    add(SecureRule::create());
}

void SecureController::addBuyLayer(const SecureOffer& offer) {
    add(SecureBuy::create(offer));
}

void SecureController::addListLayer(const SecurePoolInfo& info) {
    add(SecureList::create(_isApplied, info));
}

void SecureController::addGivenLayer(const SecurePoolInfo& info) {
    add(SecureGiven::create(info));
}

void SecureController::addTipsLayer(const SecureOffer& offer) {
    add(SecureTips::create(offer));
}

// The name only finds the node; the cast then yields null if that node is not a SecureBuy.
std::shared_ptr<SecureBuy> SecureController::getBuyLayer() const {
    const auto& layer = LayerManager::get().DialogLayer;
    return layer ? std::dynamic_pointer_cast<SecureBuy>(layer->getChildByName(nodeName("buy"))) : nullptr;
}

// With two list panels open, the name "list" takes away one of them, while a call without a name
// takes away both.
void SecureController::removeAllLayer(const std::optional<std::string>& shortName) {
    const auto& layer = LayerManager::get().DialogLayer;
    if (!layer) {
        return;
    }
    if (shortName) {
        if (const auto child = layer->getChildByName(nodeName(*shortName))) {
            layer->removeChild(child, true);
        }
        return;
    }
    for (const char* name : kShortNames) {
        // Looks the name up again after each removal, because several panels may share it.
        while (const auto child = layer->getChildByName(nodeName(name))) {
            layer->removeChild(child, true);
        }
    }
}

// Treats the node's position as its lower left corner: at (100, 200) with size 60 x 40 the centre
// is (130, 220) in the parent's space. If the parent is gone that point is returned unconverted,
// and without the node the result is the zero vector.
eng::Vec2 SecureController::getBaoXianPosition() const {
    const auto node = node_.lock();
    const auto gui = _gui.lock();
    if (!node) {
        return {};
    }
    const eng::Size s = node->getContentSize();
    const eng::Vec2 centre{node->getPositionX() + s.width / 2, node->getPositionY() + s.height / 2};
    return gui ? gui->convertToWorldSpace(centre) : centre;
}
