#include "ui/BarTestKeys.h"

#include "core/TestManager.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "ui/PanelPopBarTest.h"
#include "ui/framework/Tarvik.h"

void BarTestKeys::Update() {
    if (!TestManager::IsTestBuild()) return;
    // Key state is read in by the event system's frame step, which exists only once something asked for it.
    engine::EventSystem::Current();
    if (engine::Input::GetKeyDown(engine::KeyCode::F9) && !Tarvik::GetPanel<PanelPopBarTest>())
        Tarvik::OpenPanel<PanelPopBarTest>(UILevel::PopUI);
}
