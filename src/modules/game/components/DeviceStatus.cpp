#include "modules/game/components/DeviceStatus.h"

namespace table {

DeviceStatus::DeviceStatus(std::shared_ptr<eng::Node> layer) : layer_(layer) {}

void DeviceStatus::startDeviceStatusMonitor() {}
void DeviceStatus::refreshDeviceInfo(double, double) {}
void DeviceStatus::drawDeviceInfo(double, const std::string&) {}

} // namespace table
