// The shipped sound effects are well-formed, audible, unclipped and distinct.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Every sound the game plays by name, spelled as the game spells it ("star_collcet" included).
const std::vector<std::string> SoundNames = {
    "click",
    "click_btn_0",
    "pick",
    "piece_correct",
    "piece_wrong",
    "coin",
    "get_coins",
    "hint",
    "jigsaw_complete",
    "award_show",
    "finish_level",
    "star_collcet",
    "star_show",
    "star",
    "power_up",
    "box_bubble",
    "box_show",
    "box_get",
    "effect_speciallevel_start",
    "effect_hidden_seen",
    "effect_rotated_round",
    "effect_level_lose",
    "effect_heart_break",
};

std::filesystem::path SoundPath(const std::string& name) {
    return std::filesystem::path(QUILBEX_SOURCE_DIR) / "data" / "sounds" / (name + ".wav");
}

// The samples are read as 16-bit values whatever bitsPerSample says, so they mean something only
// once the test has confirmed the format.
struct Wav {
    std::string error;  // empty when the file parsed
    int formatTag = 0;
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    std::vector<std::int16_t> samples;
};

// Reads four bytes, least significant first, by starting at the highest: 44 AC 00 00 in hex
// becomes 0xAC44, or 44100. The cast to uint8_t stops a negative char from being sign-extended
// over the other bits. The caller must make sure that four bytes exist at the offset.
std::uint32_t U32(const std::string& b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(b[at + i]);
    return v;
}

std::uint16_t U16(const std::string& b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1])
                                                                             << 8);
}

// Walks the RIFF chunks rather than assuming the 44-byte layout, so a malformed chunk list shows up.
Wav ReadWav(const std::filesystem::path& path) {
    Wav wav;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        wav.error = "cannot open";
        return wav;
    }
    const std::string b((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The length is tested first, so the comparisons and the size field at offset 4 have all
    // twelve bytes to read.
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
        wav.error = "not a RIFF WAVE file";
        return wav;
    }
    // The size field counts everything after the first eight bytes. The check above rules out a
    // wrap in the subtraction.
    if (U32(b, 4) != b.size() - 8) {
        wav.error = "RIFF size does not match the file";
        return wav;
    }
    bool haveFormat = false;
    bool haveData = false;
    std::size_t at = 12;
    // A chunk starts with a four-byte id and a four-byte size; once fewer than eight bytes remain,
    // no further header can follow.
    while (at + 8 <= b.size()) {
        const std::string id = b.substr(at, 4);
        const std::uint32_t size = U32(b, at + 4);
        // Checked before any content is read, so the U16 and U32 calls below stay inside the
        // buffer.
        if (at + 8 + size > b.size()) {
            wav.error = "chunk " + id + " runs past the end";
            return wav;
        }
        // The fields read here end 16 bytes into the chunk. A shorter one is skipped like an
        // unknown chunk, and the file is then reported as lacking its format.
        if (id == "fmt " && size >= 16) {
            wav.formatTag = U16(b, at + 8);
            wav.channels = U16(b, at + 10);
            wav.sampleRate = static_cast<int>(U32(b, at + 12));
            wav.bitsPerSample = U16(b, at + 22);
            const std::uint32_t byteRate = U32(b, at + 16);
            const std::uint16_t blockAlign = U16(b, at + 20);
            // The two derived fields must agree with the basic ones: mono 16-bit sound at 44100 Hz
            // has blocks of 1 * 16 / 8 = 2 bytes and a rate of 88200 bytes per second.
            if (blockAlign != wav.channels * wav.bitsPerSample / 8 ||
                byteRate != static_cast<std::uint32_t>(wav.sampleRate) * blockAlign) {
                wav.error = "inconsistent byte rate or block size";
                return wav;
            }
            haveFormat = true;
        } else if (id == "data") {
            // Samples are taken two bytes at a time, so an odd size would make the last read cross
            // the chunk's end.
            if (size % 2 != 0) {
                wav.error = "odd data size";
                return wav;
            }
            for (std::size_t i = 0; i < size; i += 2) {
                wav.samples.push_back(static_cast<std::int16_t>(U16(b, at + 8 + i)));
            }
            haveData = true;
        }
        // Chunks are padded to an even length, and the pad byte is not part of the size: a chunk
        // of 5 bytes moves the position by 8 + 5 + 1 = 14.
        at += 8 + size + (size % 2);
    }
    if (!haveFormat || !haveData) wav.error = "missing fmt or data chunk";
    return wav;
}

// Works in int because the magnitude of -32768 does not fit in 16 bits. An empty sound has peak 0.
int Peak(const std::vector<std::int16_t>& samples) {
    int peak = 0;
    for (auto s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

class SoundFile : public testing::TestWithParam<std::string> {};

TEST_P(SoundFile, IsShortAudibleUnclippedMonoPcm) {
    const Wav wav = ReadWav(SoundPath(GetParam()));
    ASSERT_EQ(wav.error, "");
    EXPECT_EQ(wav.formatTag, 1);
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.sampleRate, 44100);
    EXPECT_EQ(wav.bitsPerSample, 16);

    // At this rate the limits allow 1323 to 132300 samples.
    const double seconds = static_cast<double>(wav.samples.size()) / 44100.0;
    EXPECT_GE(seconds, 0.03);
    EXPECT_LE(seconds, 3.0);

    double sumSquares = 0.0;
    for (auto s : wav.samples) sumSquares += static_cast<double>(s) * s;
    // The divisor is at least 1, so an empty sound gives an rms of 0 and fails the checks below
    // instead of dividing by zero.
    const double rms = std::sqrt(sumSquares / std::max<std::size_t>(1, wav.samples.size()));
    const int peak = Peak(wav.samples);
    EXPECT_GT(peak, 8000) << "too quiet";
    // A single loud sample could satisfy the peak check alone; the rms also demands energy across
    // the whole sound.
    EXPECT_GT(rms, 1000.0) << "too quiet";
    EXPECT_LT(peak, 32000) << "clipped";

    // A sound that stops at full level pops; the last sample must be near silence.
    ASSERT_FALSE(wav.samples.empty());
    // The limit scales with the sound and is an integer: a peak of 20000 gives 400, so the last
    // sample may reach 399 either way.
    EXPECT_LT(std::abs(static_cast<int>(wav.samples.back())), peak / 50);
}

// The names double as test name suffixes, so they must be unique and made of letters, digits and
// underscores only.
INSTANTIATE_TEST_SUITE_P(Shipped, SoundFile, testing::ValuesIn(SoundNames),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

// Peak-normalised mean absolute difference over the longer sound, the shorter padded with silence.
double Distance(const std::vector<std::int16_t>& a, const std::vector<std::int16_t>& b) {
    // Dividing by the peak makes a copy that is merely louder count as the same sound: {100, 200}
    // and {1000, 2000} are 0 apart. The minimum of 1 avoids dividing by zero for silence.
    const double pa = std::max(1, Peak(a));
    const double pb = std::max(1, Peak(b));
    const std::size_t n = std::max(a.size(), b.size());
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        // Past its end a sound counts as 0, so extra length adds to the distance: {100} against
        // {100, 50} gives (0 + 0.5) / 2 = 0.25.
        const double x = i < a.size() ? a[i] / pa : 0.0;
        const double y = i < b.size() ? b[i] / pb : 0.0;
        sum += std::abs(x - y);
    }
    return n == 0 ? 0.0 : sum / static_cast<double>(n);
}

TEST(Sounds, NoTwoNamesShareTheirContent) {
    std::vector<std::vector<std::int16_t>> all;
    for (const auto& name : SoundNames) {
        Wav wav = ReadWav(SoundPath(name));
        // Stopping on the first bad file keeps the positions in all equal to those in SoundNames,
        // which the message below depends on.
        ASSERT_EQ(wav.error, "") << name;
        all.push_back(std::move(wav.samples));
    }
    for (std::size_t i = 0; i < all.size(); ++i) {
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            EXPECT_GT(Distance(all[i], all[j]), 0.01) << SoundNames[i] << " and " << SoundNames[j];
        }
    }
}

}  // namespace
