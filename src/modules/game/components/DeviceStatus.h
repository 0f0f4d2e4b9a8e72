// DeviceStatus: the battery and clock strip over the layout node "device_layer". Once started it draws
// the battery level and the clock at once and every 5 s; the poll runs on the layer and ends with it.
// It registers no push events and never writes the model itself. Frame-loop thread only.
#pragma once

#include "engine/core/Node.h"

#include <memory>
#include <string>

namespace table {

class DeviceStatus {
public:
    static constexpr const char* TAG = "DeviceStatus";
    static constexpr float POLL_SECONDS = 5;

    explicit DeviceStatus(std::shared_ptr<eng::Node> layer);

    // Without a layer it does nothing.
    void startDeviceStatusMonitor();
    void refreshDeviceInfo(double batteryLevel, double epochSeconds);
    void drawDeviceInfo(double batteryLevel, const std::string& clock);

private:
    std::weak_ptr<eng::Node> layer_;
};

} // namespace table
