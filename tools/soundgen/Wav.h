// tools/soundgen/Wav.h: writes 16-bit PCM mono WAV files.
#pragma once
#include <filesystem>
#include <vector>

namespace soundgen {

// Samples are in [-1, 1]; values outside are clamped. Returns false when the file cannot be written.
bool WriteWav(const std::filesystem::path& path, const std::vector<float>& samples, int sampleRate);

}  // namespace soundgen
