/*
 * Computes MD5 digests and random tokens through OpenSSL and returns them as printable text. A raw
 * digest is binary and may hold zero bytes, so it passes between the helpers as a string with an
 * explicit length. A failed digest or random draw throws std::runtime_error.
 */
#include "devserver/Digest.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace devserver {

namespace {
std::string RawMd5(const std::string& data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), digest, &length, EVP_md5(), nullptr) != 1) {
        throw std::runtime_error("MD5 failed");
    }
    return std::string(reinterpret_cast<char*>(digest), length);
}

std::string Hex(const std::string& raw) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : raw) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}
}  // namespace

std::string Md5Hex(const std::string& data) {
    return Hex(RawMd5(data));
}

std::string Md5Base64(const std::string& data) {
    std::string raw = RawMd5(data);
    unsigned char out[64];
    // 16 digest bytes become 24 characters plus a terminating zero, which fits in 64; n leaves
    // that zero out.
    int n = EVP_EncodeBlock(out, reinterpret_cast<const unsigned char*>(raw.data()),
                            static_cast<int>(raw.size()));
    return std::string(reinterpret_cast<char*>(out), n);
}

std::string RandomHex(int bytes) {
    std::string raw(bytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(raw.data()), bytes) != 1)
        throw std::runtime_error("no randomness");
    return Hex(raw);
}

}  // namespace devserver
