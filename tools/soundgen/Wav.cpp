// tools/soundgen/Wav.cpp: a canonical 44-byte RIFF header followed by little-endian samples.
#include "Wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>

namespace soundgen {

namespace {

void PutU32(std::string& out, std::uint32_t v) {
    // Shifting emits the lowest byte first whatever the byte order of the machine.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void PutU16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

}  // namespace

bool WriteWav(const std::filesystem::path& path, const std::vector<float>& samples, int sampleRate) {
    const std::uint16_t channels = 1;
    const std::uint16_t bitsPerSample = 16;
    const std::uint16_t blockAlign = channels * bitsPerSample / 8;
    // The format stores sizes in 32 bits, so the samples must fit in 4 GiB. One second at 44100 Hz
    // takes 88200 bytes.
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * blockAlign);

    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // Counts everything after this field: the 44-byte header less its first 8 bytes, plus the
    // data.
    PutU32(out, 36 + dataBytes);
    out += "WAVE";
    out += "fmt ";
    // Size of the format fields that follow, up to bitsPerSample.
    PutU32(out, 16);
    PutU16(out, 1);  // PCM
    PutU16(out, channels);
    PutU32(out, static_cast<std::uint32_t>(sampleRate));
    PutU32(out, static_cast<std::uint32_t>(sampleRate) * blockAlign);
    PutU16(out, blockAlign);
    PutU16(out, bitsPerSample);
    out += "data";
    PutU32(out, dataBytes);
    for (float s : samples) {
        const float clamped = std::clamp(s, -1.0f, 1.0f);
        // Scaling by 32767 keeps both signs symmetrical: 0.7 becomes 22937 and -1 becomes -32767.
        const auto v = static_cast<std::int16_t>(std::lround(clamped * 32767.0f));
        PutU16(out, static_cast<std::uint16_t>(v));
    }

    // Binary mode stops Windows from expanding sample bytes that equal a newline.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(file);
}

}  // namespace soundgen
