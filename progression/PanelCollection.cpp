/*
 * Fills the album panel from the saved progress and the list of unlocked collections, and keeps it
 * current while it is open. OnOpen binds the buttons, draws the progress and builds the cells,
 * then subscribes to GEvent_Refresh_Collection, which repeats the drawing and building. BuildCells
 * only adds, using _rows and _cells to know what is already shown. OnClose ends the subscription,
 * and ClearUIComponents empties the lists.
 */
#include "progression/PanelCollection.h"

#include <algorithm>

#include "core/BrynLog.h"
#include "core/GEvent.h"
#include "core/GameConfig.h"
#include "core/SoundConfig.h"
#include "core/SoundUtil.h"
#include "core/StatusUtil.h"
#include "core/TestManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progression/CellCollection.h"
#include "progression/CollectionManager.h"
#include "progression/RewardPopupUtil.h"
#include "ui/TextBase.h"

void PanelCollection::RegisterTemplateComponents() {
    UIPanel::Register<PanelCollection>("PanelCollection");
    CellCollection::RegisterTemplateComponents();
}

void PanelCollection::BindChildren(engine::ChildBinding& bind) {
    bind("ImgHeader/TextTitle", _textTitle);
    bind("ImgHeader/BtnBack", _btnBack);
    bind("ImgBoxBar/TextGiftBoxProgress", _textGiftBoxProgress);
    bind("ImgBoxBar/ImgGiftBox", _imgGiftBox);
    bind("ImgBoxBar/TextLevel", _textLevel);
    bind("ImgBoxBar/BtnCheatAddCollection", _btnCheatAddCollection);
    bind("ScrollView/Viewport/Content", _content);
}

void PanelCollection::OnOpen(const UIDataPtr& uiData) {
    _data = TakeData<PanelCollectionData>(uiData);
    // Listeners stay on the buttons, so adding them on a second open of the same object would make
    // one tap act twice.
    if (!_bound) {
        _bound = true;
        _btnBack->onClick.AddListener([this] {
            SoundUtil::PlaySound(SoundConfig::Eff_Click);
            if (!IsClosing()) CloseSelf();
        });
        _btnCheatAddCollection->onClick.AddListener(
            [] { CollectionManager::Instance().UnlockRadomCollection(); });
    }
    _btnCheatAddCollection->GetObject()->SetActive(GameConfig::CheatMode || TestManager::IsTestBuild());
    RefreshProgress();
    BuildCells();
    // The handler captures this, so the subscription is kept in a member and reset in OnClose;
    // otherwise a later event could reach a panel that is gone.
    _refresh = engine::Subscription(engine::EventBus::Global().Subscribe<GEvent_Refresh_Collection>(
        this, [this](const GEvent_Refresh_Collection&) {
            RefreshProgress();
            BuildCells();
        }));
}

void PanelCollection::RefreshProgress() {
    _textGiftBoxProgress->SetText(std::to_string(StatusUtil::CompletedSideLevelProgress()) + "/" +
                                  std::to_string(CollectionManager::NeedCompleteCount()));
    // Box progress is a percentage and the fill amount a fraction: 40 becomes 0.4.
    _imgGiftBox->SetFillAmount(static_cast<float>(CollectionManager::GetBoxProgress()) / 100.0f);
    // The index counts from zero, so index 4 reads "Lv5" and index -1 reads "Lv0". Anything lower
    // is also held at 0.
    _textLevel->SetText(
        "Lv" + std::to_string(std::max<std::int64_t>(StatusUtil::HighestSpecialLevelIndex() + 1, 0)));
}

// Walks the full collection table, skips what is locked or already has a cell, and appends the
// rest. Cells therefore follow the table's order within one call, but a collection unlocked later
// goes to the end.
void PanelCollection::BuildCells() {
    // Cells are made for the unlocked collections not shown yet, so a refresh (the test button's unlock)
    // adds to the rows; every open starts from a fresh panel.
    auto unlocked = StatusUtil::UnlockCollectionID();
    for (const auto& [key, data] : CollectionManager::Instance().TotalCollectionsDic()) {
        const auto id = key;  // a lambda below captures it: clang 14 cannot capture a structured binding
        if (std::find(unlocked.begin(), unlocked.end(), id) == unlocked.end()) continue;
        if (std::any_of(_cells.begin(), _cells.end(),
                        [&](CellCollection* c) { return c->Data() && c->Data()->ID == id; }))
            continue;
        // A new row starts when there is none or the last one is full: with three cells per row,
        // the fourth cell opens the second row.
        if (_rows.empty() || _rows.back()->ChildCount() >= CellsPerRow) {
            std::string error;
            auto* row = Loader()->Instantiate("collectiongoup", _content, &error);
            if (!row) {
                BrynLog::StaticLogError("PanelCollection", "no row: {0}", error);
                return;
            }
            row->Transform().localScale = {1, 1, 1};
            // Places the row second from the end, leaving one child of the content after it: with
            // 5 children, counting the new row, the index is 3.
            row->SetSiblingIndex(static_cast<int>(_content->ChildCount()) - 2);
            _rows.push_back(row);
        }
        std::string error;
        auto* cellObject = Loader()->Instantiate("cellcollection", _rows.back(), &error);
        auto* cell = cellObject ? cellObject->GetComponent<CellCollection>() : nullptr;
        // A missing prefab and a prefab without the component both end here. Cells made so far
        // stay, but RefreshNew is not reached in this call.
        if (!cell) {
            BrynLog::StaticLogError("PanelCollection", "no cell: {0}", error);
            return;
        }
        cellObject->Transform().localScale = {1, 1, 1};
        cell->SetData(data);
        _cells.push_back(cell);
    }
    RefreshNew();
}

void PanelCollection::RefreshNew() {
    for (auto* cell : _cells) cell->RefreshNew();
}

void PanelCollection::OnLanguageChange(const GEvent_Language_Change*) {
    RewardPopupUtil::SetText(_textTitle, "collection_title", true);
}

void PanelCollection::OnClose() {
    _refresh.Reset();
}

void PanelCollection::ClearUIComponents() {
    _data.reset();
    mUIData.reset();
    // These lists hold plain pointers to loaded objects. Emptying them frees no object, but it
    // stops BuildCells from looking at old cells.
    _rows.clear();
    _cells.clear();
}
