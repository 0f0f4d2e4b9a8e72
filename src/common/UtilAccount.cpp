// Util: the stored client id, the host account's sign-in identifiers and account tests.
#include "common/Util.h"

#include "cache/Cache.h"
#include "engine/services/UserDefault.h"
#include "framework/log/Log.h"
#include "native/konative/KoNative.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <cctype>

namespace {

// A sealed token is the 12-byte nonce, the ciphertext and the 16-byte tag, so n bytes of token
// become 56 + 2n hex digits. seal and unseal both take their offsets from these two sizes;
// changing either makes stored tokens unreadable.
constexpr size_t kNonceBytes = 12;
constexpr size_t kTagBytes = 16;

// High half of the byte first, in lower case, the only letters fromHex takes: 0x3f gives "3f".
std::string toHex(const unsigned char* bytes, size_t n) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

// Gives nothing for an odd length or a character outside 0-9 and a-f, upper case included. An
// empty text gives an empty string, which unseal then refuses by its length.
std::optional<std::string> fromHex(const std::string& text) {
    if (text.size() % 2 != 0) {
        return std::nullopt;
    }
    auto value = [](char c) -> int {
        if (c >= '0' && c <= '9') {
            return c - '0';
        }
        if (c >= 'a' && c <= 'f') {
            return c - 'a' + 10;
        }
        return -1;
    };
    std::string out;
    for (size_t i = 0; i < text.size(); i += 2) {
        const int hi = value(text[i]);
        const int lo = value(text[i + 1]);
        if (hi < 0 || lo < 0) {
            return std::nullopt;
        }
        out += static_cast<char>(hi * 16 + lo);
    }
    return out;
}

// The store's own key, derived from the signing key setting so that no key lives in code.
std::optional<std::array<unsigned char, 32>> storeKey() {
    const std::string& signing = native::KoNative::getInstance().getKey();
    if (signing.empty()) {
        return std::nullopt;
    }
    // The '\0' is added as a single character, so it is hashed too and parts the label from the
    // signing key. A change to the label or to the signing key gives another store key, and tokens
    // sealed before no longer open.
    const std::string material = std::string("texas.store.account") + '\0' + signing;
    std::array<unsigned char, 32> key{};
    unsigned int len = 0;
    // SHA-256 yields 32 bytes, which fills the AES-256 key exactly.
    if (EVP_Digest(material.data(), material.size(), key.data(), &len, EVP_sha256(), nullptr) != 1) {
        return std::nullopt;
    }
    return key;
}

// Frees the context on every return path of seal and unseal; freeing null does nothing. Not to be
// copied, as both copies would free the same context.
struct CipherCtx {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    ~CipherCtx() { EVP_CIPHER_CTX_free(ctx); }
};

// nonce | ciphertext | tag, as hex.
std::optional<std::string> seal(const std::string& plain) {
    const auto key = storeKey();
    if (!key) {
        return std::nullopt;
    }
    // A fresh nonce for each call: GCM must not meet the same nonce twice under one key. Sealing
    // the same token again therefore gives a different text.
    std::array<unsigned char, kNonceBytes> nonce{};
    if (RAND_bytes(nonce.data(), static_cast<int>(nonce.size())) != 1) {
        return std::nullopt;
    }
    CipherCtx c;
    // GCM ciphertext is as long as its plain text, so the whole buffer is sized beforehand and the
    // tag starts at 12 + the token's length.
    std::string out(kNonceBytes + plain.size() + kTagBytes, '\0');
    auto* bytes = reinterpret_cast<unsigned char*>(out.data());
    std::copy(nonce.begin(), nonce.end(), bytes);
    int len = 0;
    int tail = 0;
    // The order matters: the tag can be read only after the final step. The first step that fails
    // ends the chain and nothing is returned.
    if (!c.ctx || EVP_EncryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, key->data(), nonce.data()) != 1 ||
        EVP_EncryptUpdate(c.ctx, bytes + kNonceBytes, &len,
                          reinterpret_cast<const unsigned char*>(plain.data()),
                          static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(c.ctx, bytes + kNonceBytes + len, &tail) != 1 ||
        EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagBytes),
                            bytes + kNonceBytes + plain.size()) != 1) {
        return std::nullopt;
    }
    return toHex(bytes, out.size());
}

std::optional<std::string> unseal(const std::string& sealed) {
    const auto key = storeKey();
    const auto raw = fromHex(sealed);
    // The length test must come before the subtraction below, which is unsigned and would wrap
    // round for fewer than 28 bytes. Exactly 28 bytes is an empty token.
    if (!key || !raw || raw->size() < kNonceBytes + kTagBytes) {
        return std::nullopt;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(raw->data());
    const size_t n = raw->size() - kNonceBytes - kTagBytes;
    std::string plain(n, '\0');
    std::array<unsigned char, kTagBytes> tag{};
    std::copy(bytes + kNonceBytes + n, bytes + raw->size(), tag.begin());
    CipherCtx c;
    int len = 0;
    int tail = 0;
    // The expected tag is set before the final step, because that step compares it. The plain text
    // is already written by then, but leaves this function only when the tag matches.
    if (!c.ctx || EVP_DecryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, key->data(), bytes) != 1 ||
        EVP_DecryptUpdate(c.ctx, reinterpret_cast<unsigned char*>(plain.data()), &len, bytes + kNonceBytes,
                          static_cast<int>(n)) != 1 ||
        EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagBytes), tag.data()) != 1 ||
        EVP_DecryptFinal_ex(c.ctx, reinterpret_cast<unsigned char*>(plain.data()) + len, &tail) != 1) {
        return std::nullopt;
    }
    return plain;
}

} // namespace

// The stored id wins; otherwise 16 random bytes become 32 hex digits and are flushed at once for
// the next run. When no random bytes come, "" is returned and nothing is stored, so the next call
// tries again.
std::string Util::getClientId() {
    auto& store = eng::UserDefault::getInstance();
    std::string id = store.getStringForKey(CLIENT_ID_KEY, "");
    if (!id.empty()) {
        return id;
    }
    std::array<unsigned char, 16> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        loge("no random bytes for the client id", TAG);
        return {};
    }
    id = toHex(bytes.data(), bytes.size());
    store.setStringForKey(CLIENT_ID_KEY, id);
    store.flush();
    return id;
}

// False while no user is cached.
bool Util::canSetRemark() {
    const auto& user = Cache::instance().user;
    return user && user->isVip();
}

bool Util::isInviteCode(const std::string& text) {
    // The size counts bytes, so six full-width digits fail, while "012345" passes. The character
    // is taken as unsigned because isdigit is undefined for negative values.
    return text.size() == 6 &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

bool Util::saveOxaAccount(const OxaAccount& account) {
    // Sealing comes before any write, so a failure here leaves the account stored earlier as it
    // was.
    const auto sealed = seal(account.accessToken);
    if (!sealed) {
        loge("the host account is not stored: no key to seal its access token with", TAG);
        return false;
    }
    auto& store = eng::UserDefault::getInstance();
    store.setStringForKey(OXA_OPENID_KEY, account.openid);
    store.setStringForKey(OXA_TOKEN_KEY, *sealed);
    return store.flush();
}

std::optional<Util::OxaAccount> Util::readOxaAccount() {
    auto& store = eng::UserDefault::getInstance();
    const std::string sealed = store.getStringForKey(OXA_TOKEN_KEY, "");
    // An account saved with an empty token does not end here: its sealed text still has 56 digits.
    if (sealed.empty()) {
        return std::nullopt;
    }
    auto token = unseal(sealed);
    if (!token) {
        logw("the stored host account cannot be opened; ignored", TAG);
        return std::nullopt;
    }
    return OxaAccount{store.getStringForKey(OXA_OPENID_KEY, ""), std::move(*token)};
}
