// DeviceStatus: the battery and clock strip over the layout node "device_layer": the gauge
// "battery_slider" inside "img_batterybg" (level / 100 x 72 + 10 percent, red below 20, else white)
// and the clock label "lbl_daytime" (two-digit hour ":" two-digit minute, local time). Once started it
// reads the battery level and the wall clock at once and then every 5 s, and redraws when the clock
// text or the level changed. The poll is a scheduler entry of the layer: it ends when the layer is
// cleaned up, or when this object goes.
// Frame-loop thread only.
#pragma once

#include "engine/core/Node.h"

#include <memory>
#include <optional>
#include <string>

namespace table {

class DeviceStatus {
public:
    static constexpr const char* TAG = "DeviceStatus";
    static constexpr float POLL_SECONDS = 5;
    static constexpr const char* POLL_KEY = "DeviceStatus.poll";
    static constexpr double LOW_BATTERY = 20;

    explicit DeviceStatus(std::shared_ptr<eng::Node> layer);
    ~DeviceStatus();
    DeviceStatus(const DeviceStatus&) = delete;
    DeviceStatus& operator=(const DeviceStatus&) = delete;

    // Without a layer it does nothing.
    void startDeviceStatusMonitor();
    // A level below 0 (the platform cannot tell) counts as none.
    void refreshDeviceInfo(std::optional<double> batteryLevel, double epochSeconds);
    // Without a level the gauge stays as it is.
    void drawDeviceInfo(std::optional<double> batteryLevel, const std::string& clock);

    std::optional<std::string> clock_str;
    std::optional<double> battery_level;

private:
    void poll();

    std::weak_ptr<eng::Node> layer_;
};

} // namespace table
