/*
 * Polls battery and clock through a scheduler entry on the layer and redraws when a reading
 * differs from the last one kept. Each poll passes through `refreshDeviceInfo`, which compares and
 * stores the readings; `drawDeviceInfo` then looks the widgets up by name and skips one that isn't
 * found.
 */
#include "modules/game/components/DeviceStatus.h"

#include "common/Util.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Ko.h"
#include "platform/Platform.h"

namespace table {

DeviceStatus::DeviceStatus(std::shared_ptr<eng::Node> layer) : layer_(layer) {}

// The scheduled closure holds a bare `this`, so the entry must be gone before the object is.
DeviceStatus::~DeviceStatus() {
    if (const auto layer = layer_.lock()) {
        layer->unschedule(POLL_KEY);
    }
}

void DeviceStatus::startDeviceStatusMonitor() {
    const auto layer = layer_.lock();
    if (!layer) {
        return;
    }
    poll();
    // The layer owns the entry: it stops with the layer, and the object's destructor takes it off.
    layer->schedule([this](float) { poll(); }, POLL_SECONDS, POLL_KEY);
}

void DeviceStatus::poll() {
    std::optional<double> level;
    if (const auto& platform = ko::get().platform) {
        level = platform->getBatteryLevel();
    }
    refreshDeviceInfo(level, ko::getTime());
}

void DeviceStatus::refreshDeviceInfo(std::optional<double> batteryLevel, double epochSeconds) {
    if (batteryLevel && *batteryLevel < 0) {
        batteryLevel.reset();
    }
    const std::string clock = Util::getDigitalTime(epochSeconds);
    // Both fields start empty, so the first reading is drawn whatever it is.
    if (clock_str != clock || battery_level != batteryLevel) {
        drawDeviceInfo(batteryLevel, clock);
    }
    clock_str = clock;
    battery_level = batteryLevel;
}

void DeviceStatus::drawDeviceInfo(std::optional<double> batteryLevel, const std::string& clock) {
    const auto layer = layer_.lock();
    if (!layer) {
        return;
    }
    if (batteryLevel) {
        if (auto gauge = eng::ui::Widget::seekAs<eng::ui::LoadingBar>(layer, "battery_slider")) {
            // For levels from 0 to 100 the fill runs from 10 to 82; 50 gives 50 / 100 x 72 + 10 =
            // 46.
            gauge->setPercent(static_cast<float>(*batteryLevel / 100 * 72 + 10));
            gauge->setColor(*batteryLevel < LOW_BATTERY ? eng::Color3B{255, 0, 0}
                                                        : eng::Color3B{255, 255, 255});
        }
    }
    if (auto label = eng::ui::Widget::seekAs<eng::ui::Text>(layer, "lbl_daytime")) {
        label->setString(clock);
    }
}

} // namespace table
