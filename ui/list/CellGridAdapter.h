// ui/list/CellGridAdapter.h: grids and one-template lists whose cells are a view component and a model.
//
// A concrete adapter supplies UpdateView(view, model); screens hand data over with RefreshOrInitData.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/list/RecyclingView.h"
#include "ui/list/ListTemplates.h"
#include "ui/list/LyxAttributes.h"

// A cell: its root and the first TView in it.
template <class TView>
class ItemViewsHolder : public engine::ViewsHolder {
public:
    TView* View = nullptr;
    void CollectViews() { View = root ? root->GetComponentInChildren<TView>(true) : nullptr; }
};

template <class TView>
class CellOnePrefabVH : public ItemViewsHolder<TView> {};

// What grids and one-template lists share: the attributes, the cell template and filling from the model.
template <class TView, class TModel, class THolder>
class CellAdapterBase : public engine::RecyclingView {
public:
    ::LyxAttributes<TModel>* LyxAttributes = nullptr;
    // Copied for every new cell.
    engine::Object* ItemPrefab = nullptr;

    void RefreshOrInitData(const std::vector<TModel>& datas, std::function<void()> before = {},
                           std::function<void()> after = {}) {
        if (LyxAttributes) LyxAttributes->RefreshOrInitData(datas, std::move(before), std::move(after));
    }

    virtual void UpdateView(TView* view, const TModel& model) = 0;

protected:
    void Awake() override {
        engine::RecyclingView::Awake();
        LyxAttributes = GetObject()->template AddComponent<::LyxAttributes<TModel>>(this);
    }
    void OnInitialized() override {
        if (LyxAttributes) LyxAttributes->OnViewInitialized();
    }
    std::unique_ptr<engine::ViewsHolder> CreateViewsHolder(int) override {
        auto h = std::make_unique<THolder>();
        h->root = ListTemplates::Copy(ItemPrefab, parameters.content);
        h->CollectViews();
        return h;
    }
    void UpdateViewsHolder(engine::ViewsHolder& holder) override {
        if (!LyxAttributes || holder.itemIndex >= LyxAttributes->Data.Count()) return;
        UpdateView(static_cast<THolder&>(holder).View, LyxAttributes->Data[holder.itemIndex]);
    }
};

template <class TView, class TModel>
class CellGridAdapter : public CellAdapterBase<TView, TModel, ItemViewsHolder<TView>> {
public:
    virtual void BeforeStart() {}
    // The holder of the last item while the last row is in sight. Each cell is placed by the view, a partly
    // filled row included, so nothing is laid out again here.
    engine::ViewsHolder* LastHolder() const {
        int count = this->ItemCount();
        return count > 0 ? this->GetItemViewsHolderIfVisible(count - 1) : nullptr;
    }

protected:
    void Start() override {
        BeforeStart();
        CellAdapterBase<TView, TModel, ItemViewsHolder<TView>>::Start();
    }
};

template <class TView, class TModel>
class CellOnePrefabListAdapter : public CellAdapterBase<TView, TModel, CellOnePrefabVH<TView>> {};
