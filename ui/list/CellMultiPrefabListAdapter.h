// ui/list/CellMultiPrefabListAdapter.h: a list with one item template per model type, items sized by their
// views.
#pragma once
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/list/RecyclingView.h"
#include "ui/list/LyxAttributes.h"

// A model of such a list; `Type` is the model object's own class.
class BaseListItemModel {
public:
    virtual ~BaseListItemModel() = default;
    std::type_index Type;

protected:
    explicit BaseListItemModel(std::type_index type) : Type(type) {}
};

// Made by a concrete model: `struct MyModel : ListItemModel<MyModel> { ... };`.
template <class Self>
class ListItemModel : public BaseListItemModel {
protected:
    ListItemModel() : BaseListItemModel(typeid(Self)) {}
};

class ListItemViewsHolder : public engine::ViewsHolder {
public:
    virtual bool CanPresentModelType(std::type_index modelType) const = 0;
    virtual void UpdateViews(const BaseListItemModel& /*model*/) {}
    virtual void UpdateSize(const BaseListItemModel& /*model*/) {}
    // Looks up the holder's views once its root is set.
    virtual void CollectViews() {}
};

namespace ListItemLog {
void NoViewInChildren();
}

template <class TView, class TModel>
class ListItemVH : public ListItemViewsHolder {
public:
    TView* View = nullptr;

    void CollectViews() override {
        View = root ? root->GetComponentInChildren<TView>(true) : nullptr;
        if (!View) ListItemLog::NoViewInChildren();
        ActionAfterGetComponents();
    }
    bool CanPresentModelType(std::type_index modelType) const override { return modelType == typeid(TModel); }
    void UpdateViews(const BaseListItemModel& model) override {
        if (auto* m = dynamic_cast<const TModel*>(&model)) UpdateViewsByData(View, *m);
    }
    virtual void ActionAfterGetComponents() {}
    virtual void UpdateViewsByData(TView* view, const TModel& model) = 0;
};

class CellMultiPrefabListAdapter : public engine::RecyclingView {
public:
    using Model = std::shared_ptr<BaseListItemModel>;

    std::vector<engine::Object*> PrefabList;
    ::LyxAttributes<Model>* LyxAttributes = nullptr;

    void RefreshOrInitData(const std::vector<Model>& datas, std::function<void()> before = {},
                           std::function<void()> after = {});
    void SetDefaultSize(float size) { parameters.defaultItemSize = size; }

protected:
    // The concrete adapter makes the holder for the model at `itemIndex`, its root from PrefabList.
    virtual std::unique_ptr<ListItemViewsHolder> CreateListItemHolder(int itemIndex) = 0;
    // A holder with its root copied from PrefabList[prefab] under the content, its views collected.
    template <class THolder>
    std::unique_ptr<ListItemViewsHolder> MakeHolder(std::size_t prefab);
    const BaseListItemModel* ModelAt(int itemIndex) const;

    void Awake() override;
    void OnInitialized() override;
    std::unique_ptr<engine::ViewsHolder> CreateViewsHolder(int itemIndex) override;
    void UpdateViewsHolder(engine::ViewsHolder& holder) override;
    float MeasureViewsHolderSize(engine::ViewsHolder& holder) override;
    bool CanReuseViewsHolder(const engine::ViewsHolder& holder, int itemIndex) const override;

private:
    engine::Object* CopyPrefab(std::size_t prefab);
};

template <class THolder>
std::unique_ptr<ListItemViewsHolder> CellMultiPrefabListAdapter::MakeHolder(std::size_t prefab) {
    auto h = std::make_unique<THolder>();
    h->root = CopyPrefab(prefab);
    h->CollectViews();
    return h;
}
