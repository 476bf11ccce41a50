/*
 * Reads a stored id and accepts it if it has the expected form; otherwise makes a new one and
 * stores it.
 */
#include "platform/KeptId.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace platform {

std::string RandomHex(int digits) {
    std::random_device device;
    std::uniform_int_distribution<int> nibble(0, 15);
    std::string out;
    for (int i = 0; i < digits; ++i) out += "0123456789abcdef"[nibble(device)];
    return out;
}

std::string KeptId(const std::string& path, int digits, bool* made) {
    if (made) *made = false;
    if (std::ifstream in(path, std::ios::binary); in) {
        std::stringstream ss;
        ss << in.rdbuf();
        std::string text = ss.str();
        // A file of another length, or with a trailing newline or upper-case digits, is rejected
        // and overwritten.
        if (text.size() == static_cast<std::size_t>(digits) &&
            text.find_first_not_of("0123456789abcdef") == std::string::npos)
            return text;
    }
    std::string id = RandomHex(digits);
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << id;
    // A failed open or write shows up here, so an id that could not be kept is not handed out.
    if (!out.flush()) return "";
    if (made) *made = true;
    return id;
}

}  // namespace platform
