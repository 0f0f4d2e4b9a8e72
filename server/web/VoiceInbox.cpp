/*
 * Keeps one key digest per uin and a list of uploads, all behind one mutex. setKey replaces the
 * uin's earlier digest, so keyMatches accepts only the latest key, while post fills the list that
 * take empties.
 */
#include "server/web/VoiceInbox.h"

#include "server/net/Digest.h"

#include <cctype>

namespace srv {

void VoiceInbox::setKey(std::int64_t uin, const std::string& key) {
    std::string digest = Digest::md5Hex(key);
    const std::lock_guard lock(mutex_);
    digests_[uin] = std::move(digest);
}

bool VoiceInbox::keyMatches(std::int64_t uin, const std::string& digest) const {
    const std::lock_guard lock(mutex_);
    const auto it = digests_.find(uin);
    // Equal lengths keep the index into the stored digest in range below.
    if (it == digests_.end() || it->second.size() != digest.size()) {
        return false;
    }
    // Compared in full whatever differs first, so the answer time tells nothing of the digest.
    unsigned diff = 0;
    for (std::size_t i = 0; i < digest.size(); ++i) {
        // Only the given digest is lowered, so md5Hex must give lower-case hex.
        diff |= static_cast<unsigned>(std::tolower(static_cast<unsigned char>(digest[i])) ^
                                      static_cast<unsigned char>(it->second[i]));
    }
    return diff == 0;
}

void VoiceInbox::post(Upload upload) {
    const std::lock_guard lock(mutex_);
    uploads_.push_back(std::move(upload));
}

std::vector<VoiceInbox::Upload> VoiceInbox::take() {
    const std::lock_guard lock(mutex_);
    std::vector<Upload> out;
    out.swap(uploads_);
    return out;
}

} // namespace srv
