// The mixer backend plays effects and music from files on SDL's dummy audio driver (no device needed).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "engine/backend/sdl/MixerAudioBackend.h"

namespace {

// A short 16-bit mono tone.
std::string WriteWav(const std::string& name, double seconds) {
    // The rate stays an int so that samples are truncated to a whole number: 0.05 s gives 1102
    // samples, not 1102.5.
    const int rate = 22050;
    const auto samples = static_cast<std::uint32_t>(rate * seconds);
    std::string path = ::testing::TempDir() + name;
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    // This size counts what follows the field itself, 36 bytes of header and two bytes per sample:
    // 36 + 2204 = 2240 for a file of 0.05 s.
    u32(36 + samples * 2);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i)
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 0.1))));
    // The stream closes as the function returns, so the file is fully written before a test plays
    // it.
    return path;
}

class MixerAudio : public ::testing::Test {
protected:
    void SetUp() override {
        // The variable must be set before Open, and the final 0 keeps a driver already chosen in
        // the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        audio = engine::sdl::MixerAudioBackend::Open();
        // Skipping in SetUp also keeps the test body from running, so the tests can use audio
        // without a null check.
        if (!audio) GTEST_SKIP() << "SDL could not open even the dummy audio driver";
    }
    std::shared_ptr<engine::sdl::MixerAudioBackend> audio;
};

}  // namespace

TEST_F(MixerAudio, EffectsLoadOncePerFile) {
    std::string path = WriteWav("click.wav", 0.05);
    audio->PlayEffect(path, 1);
    // A second play at another volume must reuse the loaded sound, otherwise the count would be 2.
    audio->PlayEffect(path, 0.5f);
    EXPECT_EQ(audio->LoadedEffects(), 1u);
}

TEST_F(MixerAudio, AMissingOrBrokenFileIsSkipped) {
    audio->PlayEffect(::testing::TempDir() + "no_such_sound.wav", 1);
    std::string broken = ::testing::TempDir() + "broken.wav";
    std::ofstream(broken) << "not a sound";
    audio->PlayEffect(broken, 1);
    EXPECT_EQ(audio->LoadedEffects(), 0u);
    audio->PlayMusic(broken, true, 1);
    EXPECT_FALSE(audio->MusicPlaying());
}

TEST_F(MixerAudio, LoopedMusicPausesResumesAndStops) {
    // Looping keeps the 0.2 s tone from running out while the states are checked.
    audio->PlayMusic(WriteWav("theme.wav", 0.2), true, 0.8f);
    EXPECT_TRUE(audio->MusicPlaying());
    audio->PauseMusic();
    EXPECT_TRUE(audio->MusicPaused());
    EXPECT_FALSE(audio->MusicPlaying());
    audio->ResumeMusic();
    EXPECT_TRUE(audio->MusicPlaying());
    audio->StopMusic();
    EXPECT_FALSE(audio->MusicPlaying());
}
