/*
 * Gives the panels a common shell: a node of window size that loads its layout, sends requests and
 * closes by name. Closing goes out as an event, which leaves the removal to that event's handler.
 */
#include "modules/riskcontrol/RiskPanel.h"

#include "common/Display.h"
#include "common/Util.h"
#include "engine/core/Director.h"
#include "engine/ui/Text.h"
#include "framework/log/Log.h"
#include "modules/riskcontrol/RiskEvents.h"
#include "net/Net.h"

#include <algorithm>

// Parameters that are not an object become an empty one, so derived panels can look up keys
// without checking the type first.
RiskPanel::RiskPanel(std::string name, nlohmann::json params)
    : name_(std::move(name)), params_(params.is_object() ? std::move(params) : nlohmann::json::object()) {
    setName(name_);
    setContentSize(eng::Director::getInstance()->getWinSize());
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

// Empty defaults let these be called on a panel of any kind; each panel overrides the ones it
// reacts to.
void RiskPanel::chanageTimeLabel(int, bool) {}
void RiskPanel::timeOutHandler() {}
void RiskPanel::showInsuranceAction() {}
void RiskPanel::handlerAfterRefuse() {}
void RiskPanel::afterClickSureHandler() {}

bool RiskPanel::loadLayout(const std::string& resKey) {
    root_ = Display::addCentredLayout(*this, resKey, "panel " + name_);
    return root_ != nullptr;
}

void RiskPanel::closeSelf() const {
    RiskEvents::removeLayer(name_);
}

void RiskPanel::send(int cmd, nlohmann::json body) {
    send(cmd, std::move(body), nullptr);
}

void RiskPanel::send(int cmd, nlohmann::json body, std::function<void(int ret)> onAnswer) {
    const auto net = GameNetPtr();
    // Without a connection the request is dropped and onAnswer never runs, so a caller must not
    // rely on being called back.
    if (!net) {
        return;
    }
    NetRequest request;
    request.cmd = cmd;
    request.body = std::move(body);
    // Holds only the command and onAnswer, not the panel, so it can outlive it; an onAnswer that
    // uses the panel has to ensure that it still exists.
    request.callback = [cmd, onAnswer = std::move(onAnswer)](const NetResponse& rsp) {
        if (rsp.ret != 0) {
            logd("all-in request " + std::to_string(cmd) + " answered " + std::to_string(rsp.ret), TAG);
        }
        if (onAnswer) {
            onAnswer(rsp.ret);
        }
    };
    net->send(std::move(request));
}

void RiskPanel::setAmount(const std::shared_ptr<eng::ui::Text>& label, int64_t amount, float width,
                          int maxFont) {
    if (!label) {
        return;
    }
    // Negative amounts are shown as 0, so -50 is formatted like 0. If no font size comes back, the
    // label keeps its own.
    const Util::RightSize r =
        Util::rightSizeByNumbers(static_cast<double>(std::max<int64_t>(0, amount)), width, maxFont);
    if (r.fontSize) {
        label->setFontSize(static_cast<float>(*r.fontSize));
    }
    label->setString(r.text);
}
