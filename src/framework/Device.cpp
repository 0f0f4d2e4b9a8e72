/*
 * Builds the Device record from raw facts of the build and the machine. current picks the target
 * name at compile time and reads the language from the LANG variable; make then keeps only the
 * names it knows, and languageCode maps the language through its table. A value that is not
 * recognised leaves the default in place, so platform, model and language are never empty.
 */
#include "framework/Device.h"

#include "framework/log/Log.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <utility>

#if defined(__APPLE__)
#include <TargetConditionals.h> // TARGET_OS_IPHONE
#endif

// The first two characters decide, in either case: "zh_CN.UTF-8" gives "zh" and so "cn", "DE"
// gives "gr". An empty text, "C" or a language outside the table gives "en".
std::string Device::languageCode(std::string_view osLanguage) {
    std::string iso;
    for (char c : osLanguage.substr(0, 2)) {
        // tolower is undefined for a negative char, hence the cast to unsigned char first.
        iso += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 11> codes = {{
        {"zh", "cn"},
        {"fr", "fr"},
        {"it", "it"},
        {"de", "gr"},
        {"es", "sp"},
        {"ru", "ru"},
        {"ko", "kr"},
        {"ja", "jp"},
        {"hu", "hu"},
        {"pt", "pt"},
        {"ar", "ar"},
    }};
    for (const auto& [os, code] : codes) {
        if (iso == os) {
            return std::string(code);
        }
    }
    return "en";
}

Device Device::make(std::string_view target, std::string_view iosModel, std::string_view osLanguage,
                    std::string writablePath) {
    static constexpr std::array<std::string_view, 6> known = {"windows", "mac",   "android",
                                                              "ios",     "winrt", "wp8"};
    Device d;
    for (auto k : known) {
        if (target == k) {
            d.platform = std::string(k);
        }
    }
    // current passes an empty model, so its record keeps "unknown" even on ios.
    if (d.platform == "ios" && (iosModel == "iphone" || iosModel == "ipad")) {
        d.model = std::string(iosModel);
    }
    d.language = languageCode(osLanguage);
    d.writablePath = std::move(writablePath);
    return d;
}

Device Device::current(std::string writablePath) {
#if defined(__ANDROID__)
    const char* target = "android";
#elif defined(__APPLE__) && defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE
    const char* target = "ios";
#else
    // Desktops run the development build, whose bridge is the "windows" stub.
    const char* target = "windows";
#endif
    // LANG may be unset, and a string_view must not be built from null.
    const char* lang = std::getenv("LANG");
    Device d = make(target, "", lang ? lang : "", std::move(writablePath));
    logi("platform " + d.platform, TAG);
    logi("model " + d.model, TAG);
    logi("language " + d.language, TAG);
    logi("writablePath " + d.writablePath, TAG);
    return d;
}
