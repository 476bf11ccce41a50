#include "core/SoundUtil.h"

#include "core/StatusUtil.h"
#include "engine/audio/AudioService.h"

void SoundUtil::PlaySound(const std::string& soundKey) {
    if (StatusUtil::SoundOn()) engine::AudioService::Instance().PlayEffect(soundKey);
}
