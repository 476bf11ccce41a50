#include "startup/StartupSeams.h"

#include "ads/FirebaseService.h"
#include "core/MonoService.h"
#include "core/PlatformUtil.h"
#include "ui/MessageManager.h"

void StartupSeams::Install() {
    PlatformUtil::SetToastHandler([](const std::string& text) { MessageManager::ShowToast(text); });
    MonoService::SetRemoteConfigFloatReader(
        [](const std::string& key) { return FirebaseService::Instance().GetFloatRemoteConfig(key); });
}
