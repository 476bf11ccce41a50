#include "ui/CGCoin.h"

#include "core/GEvent.h"
#include "core/RewardItem.h"

void CGCoin::Awake() {
    _canvasGroup = GetComponent<engine::CanvasGroup>();
    if (!_canvasGroup) _canvasGroup = GetObject()->AddComponent<engine::CanvasGroup>();
    // Tied to this component: the subscription ends when it is destroyed.
    engine::EventBus::Global().Subscribe<GEvent_CGCoin_Refresh>(this, [this](const GEvent_CGCoin_Refresh& e) {
        if (!e.rewardItem || e.rewardItem->ItemType != GEnum::ItemType::Coin) return;
        _canvasGroup->SetAlpha(e.Show ? 1 : 0);
    });
}
