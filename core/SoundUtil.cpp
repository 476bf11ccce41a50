/*
 * Checks the player's switches before passing sound, music and vibration requests on to the audio
 * service and the platform.
 */
#include "core/SoundUtil.h"

#include "core/PlatformUtil.h"
#include "core/StatusUtil.h"
#include "engine/audio/AudioService.h"

void SoundUtil::PlaySound(const std::string& soundKey) {
    if (StatusUtil::SoundOn()) engine::AudioService::Instance().PlayEffect(soundKey);
}

void SoundUtil::PlayMusic(const std::string& soundKey) {
    if (StatusUtil::MusicOn()) engine::AudioService::Instance().PlayMusic(soundKey, true);
}

void SoundUtil::StopMisic() {
    engine::AudioService::Instance().StopMusic();
}
void SoundUtil::PauseMusic() {
    engine::AudioService::Instance().PauseMusic();
}
void SoundUtil::ResumeMusic() {
    engine::AudioService::Instance().ResumeMusic();
}

// Changes the volume alone: music that PlayMusic skipped while the switch was off does not start
// here.
void SoundUtil::RefreshMusicStatus() {
    engine::AudioService::Instance().SetMusicVolume(StatusUtil::MusicOn() ? 1 : 0);
}

void SoundUtil::Vibrate(std::int32_t) {
    if (StatusUtil::VibrateOn()) PlatformUtil::Vibrate(50);
}
