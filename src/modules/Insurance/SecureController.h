// SecureController: the insurance pool of the older, player-run insurance scheme: it owns the pool's
// icon on the table (the button "btn_insurance" of the node it is given) and opens the module's panels
// on the dialog layer, each as a child named after its short name:
//   "buy" insurance_buy (SecureBuy)   "tips" insurance_tips (SecureTips)   "list" insurance_list
//   (SecureList)   "give" insurance_give (SecureGiven)   "supply" insurance_supply (SecureSupply)
//   "rule" insurance_rule (SecureRule)
// A tap on the icon sends CMD_INSURANCE_INFO (no body); an answer with ret 0 raises ET.INSURANCE_INFO
// {model = the pool information}, any other answer (the time-out -200 included) is dropped. Nothing
// keeps one panel per name: a second panel of a name stands beside the first, and removing the name
// removes one of them.
//
// Dormant in this client: the table view never makes a controller (its teardown calls resetInit only
// on one it holds), no handler binds the module's events (ET.INSURANCE_INFO, ET.GET_INSURANCE_RULES,
// ET.GET_INSURANCE_SETTING, ET.REMOVE_INSURANCE_LAYER) and the pool's pushes reach no listener; the
// pieces work when used. Lives as long as its owner keeps it; holds the icon node and its parent
// weakly. Frame-loop thread only.
#pragma once

#include "modules/Insurance/SecureRecords.h"

#include "engine/core/Node.h"

#include <memory>
#include <optional>
#include <string>

namespace eng::ui {
class Button;
}

class SecureBuy;

class SecureController {
public:
    static constexpr const char* TAG = "SecureController";

    struct Params {
        std::shared_ptr<eng::Node> node;   // holds the icon button btn_insurance
        std::shared_ptr<eng::Node> parent; // the node in whose space `node` stands
        int64_t insurance = 0;             // 1: the desk offers the scheme
        int64_t insurance_applied = 0;     // 1: a player runs the pool
        int64_t insurance_valid = 0;       // 1: the pool is valid (the open icon)
    };

    explicit SecureController(const Params& params);

    // The dialog-layer node name of a short name ("insurance_" + short name).
    static std::string nodeName(const std::string& shortName);

    void createSecureIcon();
    void setIsApply(bool flag) { _isApplied = flag; }
    void setInsuranceIsValid(bool flag) { _isValid = flag; }
    // All three images of the icon: GameRes.img_Bao_Xian_kai while the pool is valid, img_Bao_Xian else.
    void updateInsuranceIcon();
    // The list panel when nobody runs the pool or the insurer is somebody else; the insurer's own panel
    // when the pool is applied and its uin is the own user.
    void addLayerByType(const SecurePoolInfo& info);
    // {flag, model}: the investment (flag false) or top-up (flag true) panel.
    void addSupplyLayer(const nlohmann::json& setting);
    void addRulesLayer();
    void addBuyLayer(const SecureOffer& offer);
    void addListLayer(const SecurePoolInfo& info);
    void addGivenLayer(const SecurePoolInfo& info);
    void addTipsLayer(const SecureOffer& offer);
    // The open purchase panel, or nothing.
    std::shared_ptr<SecureBuy> getBuyLayer() const;
    // {name}: one panel of that short name; without a name every panel of the module.
    void removeAllLayer(const std::optional<std::string>& shortName = std::nullopt);
    // The world position of the icon node's centre.
    eng::Vec2 getBaoXianPosition() const;
    void resetInit() { removeAllLayer(); }

    bool isInsurance() const { return _isInsurance; }
    bool isApplied() const { return _isApplied; }
    bool isValid() const { return _isValid; }

private:
    void add(const std::shared_ptr<eng::Node>& panel) const;

    std::weak_ptr<eng::Node> node_;
    std::weak_ptr<eng::Node> _gui;
    bool _isInsurance, _isApplied, _isValid;
    std::weak_ptr<eng::ui::Button> _btnSecure;
};
