// CallTime: the time-bank button over the layout panel "pan_calltime". Its price label shows the
// room's `call_time_gold_list` entry at `call_time_count` + 1 of the own play info, else the room's
// `call_time_gold`, as a formatted amount. A press raises USER_CALL_TIME (no payload); the table
// controller sends the request. Reads the desk model and the configuration, writes nothing.
// It registers no push events and never writes the model itself. Frame-loop thread only.
#pragma once

#include "engine/core/Node.h"

#include <memory>

namespace table {

class CallTime {
public:
    static constexpr const char* TAG = "CallTime";

    explicit CallTime(std::shared_ptr<eng::Node> node);

    void setVisible(bool visible);
    bool isVisible() const;
    void updateCallTimeCost();
    void setBtnCanTouch(bool on);
    const std::shared_ptr<eng::Node>& node() const { return node_; }

private:
    std::shared_ptr<eng::Node> node_;
};

} // namespace table
