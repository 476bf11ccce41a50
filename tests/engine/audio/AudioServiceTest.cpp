// The audio service: names to files, music state, refusals.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioService.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Log.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Checks the audio service by what it asks of its backend. Each test runs against a temporary data
// folder of stub files and a recording backend, then compares the recorded calls with the expected
// ones. The service is a single shared instance, so SetUp installs the recorder and TearDown takes
// it out again before the next test.
class AudioServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        _root = fs::temp_directory_path() / ("quilbex_audio_" + std::to_string(::getpid()));
        fs::create_directories(_root / "sounds");
        fs::create_directories(_root / "music");
        for (auto p : {"sounds/click.wav", "sounds/finish_level.wav", "music/bgm.ogg"})
            std::ofstream(_root / p) << "x";
        ::setenv("QUILBEX_DATA_ROOT", _root.c_str(), 1);
        Logger::SetConsoleOutput(false);
        AudioService::Instance().SetBackend(_rec);
    }
    void TearDown() override {
        // The shared service outlives the fixture, so it must not keep this test's recorder.
        AudioService::Instance().SetBackend(nullptr);
        ::unsetenv("QUILBEX_DATA_ROOT");
        Logger::SetConsoleOutput(true);
        fs::remove_all(_root);
    }
    std::string At(const char* p) const { return (_root / p).string(); }

    fs::path _root;
    // Made anew with each fixture, so every test starts with an empty call list.
    std::shared_ptr<RecordingAudioBackend> _rec = std::make_shared<RecordingAudioBackend>();
};

TEST_F(AudioServiceTest, EffectPlaysTheWavOfItsName) {
    EXPECT_TRUE(AudioService::Instance().PlayEffect("click"));
    ASSERT_EQ(_rec->calls.size(), 1u);
    EXPECT_EQ(_rec->calls[0], (RecordingAudioBackend::Call{"effect", At("sounds/click.wav"), 1, false}));
}

TEST_F(AudioServiceTest, UnknownOrUnsafeNamesAreRefused) {
    // With the wav ending added, "../sounds/click" would lead from the sounds folder back to the
    // existing click.wav, so that refusal must come from the name and not from a missing file.
    for (const char* name : {"missing", "", "..", "../sounds/click", "sounds/click", "a\\b"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(AudioService::Instance().PlayEffect(name));
        EXPECT_FALSE(AudioService::Instance().PlayMusic(name));
    }
    // A refusal happens before the backend is reached, so nothing at all is recorded.
    EXPECT_TRUE(_rec->calls.empty());
}

TEST_F(AudioServiceTest, MusicLoopsPausesResumesAndStops) {
    auto& audio = AudioService::Instance();
    EXPECT_TRUE(audio.PlayMusic("bgm"));
    EXPECT_TRUE(audio.PlayMusic("bgm"));  // already playing: not restarted
    audio.ResumeMusic();                  // not paused: nothing
    audio.PauseMusic();
    EXPECT_EQ(audio.GetMusicState(), AudioService::MusicState::Paused);
    audio.ResumeMusic();
    audio.SetMusicVolume(0);
    // Volume 0 silences the music but leaves it in the playing state.
    EXPECT_EQ(audio.GetMusicState(), AudioService::MusicState::Playing);
    audio.StopMusic();
    audio.PauseMusic();  // stopped: nothing
    using C = RecordingAudioBackend::Call;
    // Eight calls on the service leave five records; the repeated play, the early resume and the
    // late pause add none.
    EXPECT_EQ(_rec->calls, (std::vector<C>{{"music", At("music/bgm.ogg"), 1, true},
                                           {"pause", "", 0, false},
                                           {"resume", "", 0, false},
                                           {"volume", "", 0, false},
                                           {"stop", "", 0, false}}));
    EXPECT_TRUE(audio.CurrentMusic().empty());
}

TEST_F(AudioServiceTest, MusicFallsBackToASoundOfThatName) {
    // The name exists only under sounds, so the search in the music folder has to miss first. The
    // false turns off looping.
    EXPECT_TRUE(AudioService::Instance().PlayMusic("finish_level", false));
    ASSERT_EQ(_rec->calls.size(), 1u);
    EXPECT_EQ(_rec->calls[0].path, At("sounds/finish_level.wav"));
    EXPECT_FALSE(_rec->calls[0].loop);
}

}  // namespace
