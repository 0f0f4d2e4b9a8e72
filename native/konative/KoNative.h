// The native bridge `KoNative`: digests, the shared signing key, the update directory, the
// application's show/hide notices and the circular head image.
// The signing key and the paths are settings: the desktop stub fills them from its settings file
// at start-up (there is no key in code), a phone build from its native side. The key is never logged.
// Thread: frame loop only. One instance for the system (getInstance); tests may make their own.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace native {

class KoNative {
public:
    static constexpr const char* TAG = "KoNative";

    using ActionCallback = std::function<void(const std::string& type)>;

    static KoNative& getInstance();

    // MD5 of the bytes as 32 lower-case hex digits.
    static std::string md5(std::string_view bytes);
    // The same digits in place, for a digest compared at once (the desk fingerprint of every push).
    static std::array<char, 32> md5Digits(std::string_view bytes);
    // MD5 of the bytes, the 16-byte digest as Base64 text (24 characters).
    static std::string md5WithBase64(std::string_view bytes);

    const std::string& getKey() const { return key_; }
    void setKey(std::string key) { key_ = std::move(key); }

    // The writable directory (ends with a separator); "" is the working directory.
    const std::string& getWritablePath() const { return writablePath_; }
    void setWritablePath(std::string dir);
    // The hot update's directory, without a trailing separator: the setting, else "update" under
    // the writable directory.
    std::string getUpdatePath() const;
    void setUpdatePath(std::string dir) { updatePath_ = std::move(dir); }

    // The callback hears "hide" when the application goes to the background and "show" when it
    // returns. A later registration replaces the earlier one.
    void registerApplicationActions(ActionCallback callback) { actions_ = std::move(callback); }
    // The hook the desktop window (minimised / restored) and the tests call; only a change of state
    // is passed on.
    void setApplicationActive(bool active);

    // Cuts the image to the mask (the mask's alpha, or its brightness when it has none, scaled to
    // the image's size), writes the result as a PNG under the writable directory and returns its
    // path; "" (logged) when either image cannot be read or the result cannot be written.
    std::string getCirleImg(const std::string& maskPath, const std::string& imagePath) const;

private:
    std::string key_;
    std::string writablePath_;
    std::string updatePath_;
    ActionCallback actions_;
    bool active_ = true;
};

} // namespace native
