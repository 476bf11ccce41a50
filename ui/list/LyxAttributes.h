// ui/list/LyxAttributes.h: the data side of the game's recycling lists: a typed item list over the engine's
// view, the view's set-up from the screen's template, and handing new data over once the view is ready.
#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/list/RecyclingView.h"

// The items a view shows. Replacing them tells the view, which fills its visible holders again.
template <class T>
class ListItems {
public:
    explicit ListItems(engine::RecyclingView* view) : _view(view) {}

    void ResetItems(const std::vector<T>& items) {
        _items = items;
        if (_view) _view->ResetItems(static_cast<int>(_items.size()));
    }
    const std::vector<T>& List() const { return _items; }
    int Count() const { return static_cast<int>(_items.size()); }
    const T& operator[](int index) const { return _items[static_cast<std::size_t>(index)]; }

private:
    engine::RecyclingView* _view;
    std::vector<T> _items;
};

// Kept on the adapter's object; the adapter makes it when it wakes.
template <class T>
class LyxAttributes : public engine::Component {
public:
    explicit LyxAttributes(engine::RecyclingView* view) : Lyx(view), Data(view) {}

    std::function<void()> _beforeStartOrResetData;
    std::function<void()> _afterStartOrResetData;
    float InertiaDecelerationRate = 0.95f;
    float MaxSpeed = 10000;
    bool ScaleToZeroInsteadOfDisable = true;
    bool TransientSpeedBetweenDrags = false;
    std::vector<T> TemporayData;
    engine::RecyclingView* Lyx;
    ListItems<T> Data;

    // Copies `datas` (the caller may reuse its list); the view gets it now when it has initialised, else as
    // soon as it does (the adapter calls OnViewInitialized).
    void RefreshOrInitData(const std::vector<T>& datas, std::function<void()> before,
                           std::function<void()> after) {
        TemporayData = datas;
        _beforeStartOrResetData = std::move(before);
        _afterStartOrResetData = std::move(after);
        _pending = true;
        if (Lyx && Lyx->IsInitialized()) Reset();
    }
    void OnViewInitialized() {
        if (_pending) Reset();
    }

protected:
    void Awake() override {
        if (!Lyx) return;
        auto& p = Lyx->parameters;
        engine::Object* root = Lyx->GetObject();
        p.viewport = root ? root->Find("Viewport") : nullptr;
        p.content = root ? root->Find("Viewport/Content") : nullptr;
        p.scaleToZeroInsteadOfDisable = ScaleToZeroInsteadOfDisable;
        p.inertiaDecelerationRate = InertiaDecelerationRate;
        p.maxSpeed = MaxSpeed;
        p.transientSpeedBetweenDrags = TransientSpeedBetweenDrags;
    }

private:
    void Reset() {
        _pending = false;
        if (_beforeStartOrResetData) _beforeStartOrResetData();
        Data.ResetItems(TemporayData);
        if (auto after = _afterStartOrResetData) StartRoutine(RunNextFrame(std::move(after)));
    }
    static engine::Routine RunNextFrame(std::function<void()> action) {
        co_await engine::NextFrame{};
        action();
    }

    bool _pending = false;
};
