/*
 * Hashes bytes with MD5 in one call and writes the digest as hex or Base64; the two signatures
 * only fix how key and data are joined before hashing. No state is kept, so equal input gives
 * equal text.
 */
#include "server/net/Digest.h"

#include <openssl/evp.h>

#include <array>

namespace srv {

namespace {
std::array<unsigned char, 16> md5(std::string_view data) {
    std::array<unsigned char, 16> out{};
    unsigned int len = 0;
    EVP_Digest(data.data(), data.size(), out.data(), &len, EVP_md5(), nullptr);
    return out;
}
} // namespace

std::string Digest::md5Hex(std::string_view data) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char b : md5(data)) {
        hex += kDigits[b >> 4];
        hex += kDigits[b & 15];
    }
    return hex;
}

std::string Digest::md5Base64(std::string_view data) {
    auto digest = md5(data);
    // Sixteen digest bytes become 24 Base64 characters, and EVP_EncodeBlock adds a terminating
    // NUL; n leaves that NUL out.
    std::array<unsigned char, 32> out{};
    int n = EVP_EncodeBlock(out.data(), digest.data(), static_cast<int>(digest.size()));
    return std::string(reinterpret_cast<const char*>(out.data()), static_cast<std::size_t>(n));
}

std::string Digest::upperHex(std::string_view data) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(data.size() * 2);
    for (char c : data) {
        auto b = static_cast<unsigned char>(c);
        hex += kDigits[b >> 4];
        hex += kDigits[b & 15];
    }
    return hex;
}

std::string Digest::loginSign(std::string_view key, std::string_view openid, std::string_view accessToken) {
    std::string text;
    text.append(key).append("|").append(openid).append("|").append(accessToken);
    return md5Hex(text);
}

// The hash runs over hex text, not raw bytes, with no separator: key "k" and body "1" are hashed
// as "6B31".
std::string Digest::bodySign(std::string_view key, std::string_view body) {
    std::string text(key);
    text.append(body);
    return md5Base64(upperHex(text));
}

} // namespace srv
