// The digests the server shares with the client: the sign-in signature, the signature of a signed
// body and the desk fingerprint. OpenSSL underneath; stateless, any thread.
#pragma once

#include <string>
#include <string_view>

namespace srv {

class Digest {
public:
    static constexpr const char* TAG = "Digest";

    // MD5 as 32 lower-case hexadecimal digits.
    static std::string md5Hex(std::string_view data);
    // MD5 digest as Base64 text.
    static std::string md5Base64(std::string_view data);
    // Every byte as two upper-case hexadecimal digits.
    static std::string upperHex(std::string_view data);

    // sign of a login record: MD5 hex of key, "|", openid, "|", access token.
    static std::string loginSign(std::string_view key, std::string_view openid, std::string_view accessToken);
    // sign of a signed body: MD5-with-Base64 of the upper-case hex of key followed by the body.
    static std::string bodySign(std::string_view key, std::string_view body);
};

} // namespace srv
