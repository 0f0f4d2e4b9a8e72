// Device: the device facts (`ko.device`), built once when the framework loads and read-only after.
// `platform` names the platform-bridge variant to load; every desktop build reports "windows" (the
// desktop variant is the stub of the development build). `language` is the operating system's
// language, not the game's (that one comes from the host app).
#pragma once

#include <string>
#include <string_view>

struct Device {
    static constexpr const char* TAG = "Device";

    std::string platform = "unknown";
    std::string model = "unknown";
    std::string language = "en";
    std::string writablePath;

    // Facts from the build target ("windows", "mac", "android", "ios", "winrt", "wp8", anything else is
    // "unknown"), an iOS device kind ("iphone", "ipad"), the OS language (ISO 639-1 code such as "de" or
    // a locale such as "zh_CN.UTF-8") and the engine's writable directory.
    static Device make(std::string_view target, std::string_view iosModel, std::string_view osLanguage,
                       std::string writablePath);
    // The facts of the machine this build runs on; each is logged at INFO.
    static Device current(std::string writablePath);

    // The system's two-letter language code of an OS language.
    static std::string languageCode(std::string_view osLanguage);
};
