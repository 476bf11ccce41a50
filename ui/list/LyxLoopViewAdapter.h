// ui/list/LyxLoopViewAdapter.h: a horizontal banner carousel that advances by itself, snaps to a page after a
// drag and marks the current page with a dot.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/list/RecyclingView.h"
#include "ui/list/LyxAttributes.h"

namespace engine {
class Text;
}

struct MyLoopData {
    std::string Des;
};

class MyLoopVH : public engine::ViewsHolder {
public:
    engine::Text* Text = nullptr;
};

class LyxLoopViewAdapter : public engine::RecyclingView {
public:
    // The page template, copied for every holder.
    engine::Object* ItemPrefab = nullptr;

    double _relativeDistance = 0;
    bool _loop = false;
    std::unique_ptr<ListItems<MyLoopData>> Data;
    float Threshold = 0.15f;
    float ReplaceTime = 0.2f;
    float LoopDelayTime = 5;
    float LoopReplaceTime = 0.3f;
    engine::Object* ImgPoint = nullptr;
    engine::Object* ImgPointSelect = nullptr;
    std::vector<engine::Object*> Points;
    engine::Object* PointContent = nullptr;
    engine::Object* BannerHide = nullptr;

    void InitData(const std::vector<MyLoopData>& datas);
    void StartLoop();
    void StopLoop() { _loop = false; }
    void StartAutoLoopAndShow();
    void StopAutoLoopAndHide();
    // (i + count) modulo count; -1 while there are no items.
    int GetLoopIndex(int i) const;
    int Count() const { return Data ? Data->Count() : 0; }

    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

protected:
    void Awake() override;
    void Start() override;
    void OnInitialized() override;
    std::unique_ptr<engine::ViewsHolder> CreateViewsHolder(int itemIndex) override;
    void UpdateViewsHolder(engine::ViewsHolder& holder) override;

private:
    void ApplyData();
    void InitPoint(int count);
    void MoveMarker(int page);
    void SnapTo(int page);
    engine::Routine LoopChain();

    std::vector<MyLoopData> _pendingData;
    bool _dataPending = false;
};
