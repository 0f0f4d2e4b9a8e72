// Util: file copies.
#include "common/Util.h"

#include "engine/services/FileUtils.h"
#include "framework/log/Log.h"

// Copies a file by reading it whole into memory and writing it out again; a failed read or write
// is logged and gives false.
bool Util::copyFile(const std::string& from, const std::string& to) {
    auto& files = eng::FileUtils::getInstance();
    const auto data = files.getStringFromFile(from);
    if (!data) {
        loge("cannot read " + from + " to copy it", TAG);
        return false;
    }
    if (!files.writeStringToFile(*data, to)) {
        loge("cannot write the copy " + to, TAG);
        return false;
    }
    return true;
}
