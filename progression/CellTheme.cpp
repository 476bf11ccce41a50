/*
 * Draws one skin cell and answers its tap. SetModel derives a single state from the data's IsGot
 * and IsChoose flags, and OnCellClick acts on that stored state, so a later change in the data
 * shows only after another SetModel. BindChildren has to run first, because SetModel uses the
 * bound widgets directly. OnDisable drops the data, so a cell that is enabled again needs a new
 * SetModel.
 */
#include "progression/CellTheme.h"

#include "core/LanguageService.h"
#include "core/SoundConfig.h"
#include "core/SoundUtil.h"
#include "engine/core/Format.h"
#include "engine/resources/ViewTemplate.h"
#include "progression/ThemeManager.h"
#include "ui/MessageManager.h"

void CellTheme::RegisterTemplateComponents() {
    if (!engine::ComponentRegistry::Find("CellTheme")) engine::ComponentRegistry::Register<CellTheme>("CellTheme");
}

void CellTheme::BindChildren(engine::ChildBinding& bind) {
    bind("", _btnCell);
    bind("ImgPhotoFrameContent", ImgPhotoFrameContent);
    bind("ImgBackgroundContent", ImgBackgroundContent);
    bind("ImgEfxgroundContent", ImgEfxgroundContent);
    bind("ImgSelect", ImgSelect);
    bind("ImgUnSelect", ImgUnSelect);
    bind("ImgLock", ImgLock);
    bind("ObjLock/TextLock", TextLock);
}

void CellTheme::SetModel(std::shared_ptr<ThemeData> data) {
    _data = std::move(data);
    // With null data the cell keeps its last drawing, and taps do nothing because OnCellClick
    // tests _data first.
    if (!_data) return;
    const bool isLevelReward = _data->UnlockByLevelParam != -1;
    // Ownership is tested first: a skin marked chosen but not owned still counts as Lock.
    _cellState = !_data->IsGot ? CellState::Lock : (_data->IsChoose ? CellState::Select : CellState::Unlock);

    // The photo frame image also serves any type that is neither background nor effect, so one of
    // the three images is always the active one.
    engine::Image* content = ImgPhotoFrameContent;
    if (_data->CurItemType == GEnum::ItemType::Theme_Background) content = ImgBackgroundContent;
    if (_data->CurItemType == GEnum::ItemType::Theme_Efx) content = ImgEfxgroundContent;
    for (engine::Image* image : {ImgPhotoFrameContent, ImgBackgroundContent, ImgEfxgroundContent})
        image->GetObject()->SetActive(image == content);
    content->SetSprite(_data->ImgContent);
    content->SetColor(engine::Color::White());

    ImgSelect->SetActive(_data->IsGot && _data->IsChoose);
    ImgUnSelect->SetActive(!_data->IsChoose);
    ImgLock->SetActive(!_data->IsGot);
    // The parent is ObjLock, which is shown only for skins won by level; an unowned skin with -1
    // shows ImgLock alone.
    TextLock->GetObject()->Parent()->SetActive(isLevelReward && !_data->IsGot);
    // The level is stored from zero and shown from one: 9 reads as 10.
    if (isLevelReward)
        TextLock->SetText(engine::Format(LanguageService::Instance().GetText("theme_cell_theme_unlock"),
                                         _data->UnlockByLevelParam + 1));

    // Without this, binding the cell twice would run OnCellClick twice for one tap.
    _btnCell->onClick.RemoveAllListeners();
    _btnCell->onClick.AddListener([this] { OnCellClick(); });
}

void CellTheme::OnCellClick() {
    if (!_data || _cellState == CellState::Select) return;
    SoundUtil::PlaySound(SoundConfig::Eff_Click);
    if (_cellState == CellState::Unlock) {
        auto& themes = ThemeManager::Instance();
        switch (_data->CurItemType) {
            case GEnum::ItemType::Theme_Background:
                themes.SetCurUsingBoardId(_data->id);
                break;
            case GEnum::ItemType::Theme_PhotoFrame:
                themes.SetCurUsingPhotoFrameId(_data->id);
                break;
            case GEnum::ItemType::Theme_Efx:
                themes.SetCurUsingEfxId(_data->id);
                break;
            default:
                break;
        }
        return;
    }
    // Only locked cells get here.
    auto& lang = LanguageService::Instance();
    MessageManager::ShowToast(_data->UnlockByLevelParam == -1
                                  ? lang.GetText("toast_unlock_theme")
                                  : engine::Format(lang.GetText("theme_cell_theme_unlock"),
                                                   _data->UnlockByLevelParam + 1));
}

void CellTheme::OnDisable() {
    if (_btnCell) _btnCell->onClick.RemoveAllListeners();
    for (engine::Image* image : {ImgPhotoFrameContent, ImgBackgroundContent, ImgEfxgroundContent})
        if (image) image->SetSprite(nullptr);
    _data.reset();
}
