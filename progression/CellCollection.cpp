/*
 * Fills an album cell from a collection's data and opens that collection's page on a tap. SetData
 * loads the picture and name, hooks up the button and calls RefreshNew, which sets the mark from
 * the list of newly unlocked ids. Update turns the light until a later RefreshNew no longer finds
 * the id there.
 */
#include "progression/CellCollection.h"

#include <algorithm>

#include "core/LanguageService.h"
#include "core/SoundConfig.h"
#include "core/SoundUtil.h"
#include "core/StatusUtil.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/resources/ViewTemplate.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progression/CollectionManager.h"
#include "progression/PanelCollectionInfo.h"
#include "ui/framework/Tarvik.h"

void CellCollection::RegisterTemplateComponents() {
    if (!engine::ComponentRegistry::Find("CellCollection"))
        engine::ComponentRegistry::Register<CellCollection>("CellCollection");
}

void CellCollection::BindChildren(engine::ChildBinding& bind) {
    bind("BtnIcon", BtnIcon);
    bind("BtnIcon", ImgIcon);
    bind("TextCollectionName", TextCollectionName);
    bind("Light", Light);
    bind("RedDot", RedDot);
}

void CellCollection::SetData(std::shared_ptr<CollectionData> data) {
    _data = std::move(data);
    // With null data the old picture, name and mark stay, but a tap does nothing.
    if (!_data) return;
    ImgIcon->SetSprite(engine::Resources::LoadSprite(_data->ImgName));
    TextCollectionName->SetText(
        LanguageService::Instance().GetText("collection_name_" + std::to_string(_data->ID)));
    // A cell may get data repeatedly; without the flag each call would add a listener and one tap
    // would open several pages. The listener reads _data when tapped, so it follows the latest
    // data.
    if (!_bound) {
        _bound = true;
        BtnIcon->onClick.AddListener([this] { OnClick(); });
    }
    RefreshNew();
}

void CellCollection::RefreshNew() {
    auto fresh = StatusUtil::NewUnlockCollectionList();
    _isNew = _data && std::find(fresh.begin(), fresh.end(), _data->ID) != fresh.end();
    RedDot->SetActive(_isNew);
    Light->SetActive(_isNew);
}

void CellCollection::OnClick() {
    if (!_data) return;
    SoundUtil::PlaySound(SoundConfig::Eff_Click);
    auto data = std::make_shared<PanelCollectionInfoData>();
    data->collection = _data;
    CollectionManager::Instance().ShowDetial(_data->ID);
    Tarvik::OpenPanel<PanelCollectionInfo>(UILevel::Panel, data);
}

void CellCollection::Update() {
    if (_isNew && Light)
        Light->Transform().localRotationZ -=
            10.0f * static_cast<float>(engine::World::Current().Time().deltaTime);
}
