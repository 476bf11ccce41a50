/*
 * Feeds a recycling list whose items may differ in type, routing each index through ModelAt to its
 * model and then to a holder that can show it. RefreshOrInitData leaves the data and its timing to
 * LyxAttributes, which Awake creates and OnInitialized notifies. The view's overrides then create,
 * fill, measure and match holders against that data.
 */
#include "ui/list/CellMultiPrefabListAdapter.h"

#include "engine/core/Log.h"
#include "ui/list/ListTemplates.h"

namespace ListItemLog {
void NoViewInChildren() {
    engine::Logger::Error(
        "Error : there is no script you want in child,you can ignore this mes if you hava own solution.");
}
}  // namespace ListItemLog

void CellMultiPrefabListAdapter::RefreshOrInitData(const std::vector<Model>& datas,
                                                   std::function<void()> before,
                                                   std::function<void()> after) {
    if (LyxAttributes) LyxAttributes->RefreshOrInitData(datas, std::move(before), std::move(after));
}

void CellMultiPrefabListAdapter::Awake() {
    engine::RecyclingView::Awake();
    LyxAttributes = GetObject()->AddComponent<::LyxAttributes<Model>>(this);
}

void CellMultiPrefabListAdapter::OnInitialized() {
    if (LyxAttributes) LyxAttributes->OnViewInitialized();
}

const BaseListItemModel* CellMultiPrefabListAdapter::ModelAt(int itemIndex) const {
    // An index outside the data or an empty pointer in the list both come out as null, so callers
    // test only the result.
    if (!LyxAttributes || itemIndex < 0 || itemIndex >= LyxAttributes->Data.Count()) return nullptr;
    return LyxAttributes->Data[itemIndex].get();
}

engine::Object* CellMultiPrefabListAdapter::CopyPrefab(std::size_t prefab) {
    // An index past PrefabList gives a null root; MakeHolder still returns its holder, and
    // measuring then uses the default size.
    return prefab < PrefabList.size() ? ListTemplates::Copy(PrefabList[prefab], parameters.content) : nullptr;
}

std::unique_ptr<engine::ViewsHolder> CellMultiPrefabListAdapter::CreateViewsHolder(int itemIndex) {
    return CreateListItemHolder(itemIndex);
}

void CellMultiPrefabListAdapter::UpdateViewsHolder(engine::ViewsHolder& holder) {
    const BaseListItemModel* model = ModelAt(holder.itemIndex);
    if (!model) return;
    static_cast<ListItemViewsHolder&>(holder).UpdateViews(*model);
    // New content can change the item's size, so a measure is requested after each fill.
    RequestSizeMeasure();
}

float CellMultiPrefabListAdapter::MeasureViewsHolderSize(engine::ViewsHolder& holder) {
    // UpdateSize runs before sizeDelta is read, so the returned length reflects the current model.
    if (const BaseListItemModel* model = ModelAt(holder.itemIndex))
        static_cast<ListItemViewsHolder&>(holder).UpdateSize(*model);
    if (!holder.root) return parameters.defaultItemSize;
    engine::Vector2 size = holder.root->Transform().sizeDelta;
    return parameters.vertical ? size.y : size.x;
}

bool CellMultiPrefabListAdapter::CanReuseViewsHolder(const engine::ViewsHolder& holder, int itemIndex) const {
    const BaseListItemModel* model = ModelAt(itemIndex);
    // The cast relies on CreateListItemHolder being the source of the holders. Without a model,
    // reuse is refused.
    return model && static_cast<const ListItemViewsHolder&>(holder).CanPresentModelType(model->Type);
}
