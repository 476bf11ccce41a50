// devserver/Digest.h: the digests the backend checks: MD5 as lowercase hex and as Base64, and random tokens.
#pragma once
#include <string>

namespace devserver {

std::string Md5Hex(const std::string& data);
std::string Md5Base64(const std::string& data);
// `bytes` random bytes as lowercase hex.
std::string RandomHex(int bytes);

}  // namespace devserver
