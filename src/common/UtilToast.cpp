// Util: the toasts of upload results.
#include "common/Util.h"

#include "core/ET.h"
#include "framework/Ko.h"
#include "framework/log/Log.h"
#include "res/GameTxt.h"

namespace {
// Shared by both upload results, so that they send a payload of the same shape.
void toast(const std::string& text) {
    // A braced pair whose first element is a string becomes a JSON object, so the payload is
    // {"txt": text} and not an array.
    ko::event().dispatchEvent(ET::GLOBAL_TOAST, nlohmann::json{{"txt", text}});
}
} // namespace

// Returns true if a toast was sent and false if the status has no text. The sign is turned into
// "f" because a minus would otherwise end up in the key: 2 gives upload_user_icon_status_2 and -2
// gives upload_user_icon_status_f2. The value is widened to long long before the negation, since
// the lowest int has no positive counterpart in int.
bool Util::showHeadUploadResult(int status) {
    // Negative statuses are spelt with "f": -1 is upload_user_icon_status_f1.
    const std::string key =
        std::string("upload_user_icon_status_") +
        (status < 0 ? "f" + std::to_string(-static_cast<long long>(status)) : std::to_string(status));
    // The key is built from a number that may have no entry, so it is looked up before the text is
    // fetched; an unknown status is logged and shows nothing.
    if (!GameTxt::has(key)) {
        logw("no text for head upload status " + std::to_string(status), TAG);
        return false;
    }
    toast(GameTxt::text(key));
    return true;
}

// Only two fixed keys are possible here, so unlike the head upload there is no lookup first and no
// result to return.
void Util::showGalleryUploadResult(bool succeeded) {
    toast(GameTxt::text(succeeded ? "galleryUploadSuc" : "galleryUploadFail"));
}
