// platform/KeptId.h: random ids made once per install and kept in a file of the data folder.
#pragma once
#include <string>

namespace platform {

// `digits` random lower-case hexadecimal digits.
std::string RandomHex(int digits);
// The id kept at `path`, or a new one of `digits` digits written there; `made` tells which. Empty when the
// file can be neither read nor written.
std::string KeptId(const std::string& path, int digits, bool* made = nullptr);

}  // namespace platform
