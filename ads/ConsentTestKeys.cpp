#include "ads/ConsentTestKeys.h"

#include "ads/PanelPopGDPR.h"
#include "ads/PanelPopPersonalize.h"
#include "core/TestManager.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "ui/framework/Tarvik.h"

void ConsentTestKeys::Update() {
    if (!TestManager::IsTestBuild()) return;
    // Key state is read in by the event system's frame step, which exists only once something asked for it.
    engine::EventSystem::Current();
    if (engine::Input::GetKeyDown(engine::KeyCode::F7) && !Tarvik::GetPanel<PanelPopGDPR>())
        Tarvik::OpenPanel<PanelPopGDPR>(UILevel::PopUI, std::make_shared<PanelPopGDPRData>());
    if (engine::Input::GetKeyDown(engine::KeyCode::F8) && !Tarvik::GetPanel<PanelPopPersonalize>())
        Tarvik::OpenPanel<PanelPopPersonalize>(UILevel::PopUI);
}
