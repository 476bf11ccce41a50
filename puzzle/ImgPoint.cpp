/*
 * Turns the player's items and coins into one of four badge looks and lays out the icon and text
 * to match. SetDataType picks the item the badge speaks for, RefreshData weighs that item's count
 * and the coin price, and RefreshType draws the result and keeps it in _type. The icon and text
 * pointers must be bound before a look that uses them is drawn.
 */
#include "puzzle/ImgPoint.h"

#include <nlohmann/json.hpp>

#include "core/GameConfig.h"
#include "core/Util.h"
#include "engine/resources/Resources.h"
#include "engine/resources/ViewTemplate.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progression/ItemTool.h"

void ImgPoint::RegisterTemplateComponents() {
    // A second call leaves at once, so the name is registered a single time.
    if (engine::ComponentRegistry::Find("ImgPoint")) return;
    engine::ComponentRegistry::Register<ImgPoint>(
        "ImgPoint", [](ImgPoint& p, const nlohmann::json& j, engine::ViewContext& ctx) {
            // An absent or non-text key quietly gives a null sprite; a sprite that fails to load
            // is also null, but is reported to the view context.
            auto sprite = [&](const char* key) -> std::shared_ptr<engine::Sprite> {
                auto it = j.find(key);
                if (it == j.end() || !it->is_string()) return nullptr;
                std::string error;
                auto s = engine::Resources::LoadSprite(it->get<std::string>(), &error);
                if (!s) ctx.Fail(error);
                return s;
            };
            p.PriceIconSprite = sprite("PriceIconSprite");
            p.AdIconSprite = sprite("AdIconSprite");
        });
}

void ImgPoint::BindChildren(engine::ChildBinding& bind) {
    bind("ImgIcon", ImgIcon);
    bind("TextTitle", TextTitle);
}

// Items come before coins: with one hint held the badge shows the count, whatever the coins. With
// none, coins equal to the price still give Price, and one coin less gives Ad. A badge hidden by
// Free is inactive and leaves on the first line, so it takes a direct RefreshType call to show it
// again.
void ImgPoint::RefreshData(bool unlockPreview) {
    if (!GetObject()->ActiveInHierarchy()) return;
    int coins = ItemTool::GetItemCount(GEnum::ItemType::Coin);
    if (_dataType == SourceType::Hint) {
        if (ItemTool::GetItemCount(GEnum::ItemType::Hint) > 0)
            RefreshType(PointType::Count);
        else
            RefreshType(coins < GameConfig::HintPrice ? PointType::Ad : PointType::Price);
    } else if (_dataType == SourceType::Preview) {
        if (unlockPreview)
            RefreshType(PointType::Free);
        else if (ItemTool::GetItemCount(GEnum::ItemType::Preview) > 0)
            RefreshType(PointType::Count);
        else
            RefreshType(coins < GameConfig::PreviewPrice ? PointType::Ad : PointType::Price);
    } else {
        RefreshType(_type);
    }
}

void ImgPoint::RefreshType(PointType type) {
    _type = type;
    // Switched on before the choice, because an earlier Free may have hidden it; Free switches it
    // off again below.
    GetObject()->SetActive(true);
    auto& rt = Transform();
    auto place = [](engine::RectTransform& r, engine::Vector2 size, engine::Vector2 pos) {
        r.sizeDelta = size;
        r.anchoredPosition = pos;
    };
    switch (type) {
        case PointType::Count: {
            place(rt, {48, 48}, {30, 40});
            ImgIcon->GetObject()->SetActive(false);
            auto item = _dataType == SourceType::Hint ? GEnum::ItemType::Hint : GEnum::ItemType::Preview;
            TextTitle->GetObject()->SetActive(true);
            TextTitle->SetText(std::to_string(ItemTool::GetItemCount(item)));
            place(TextTitle->Transform(), {40, 48}, {0, 0});
            break;
        }
        case PointType::Price:
            place(rt, {110, 48}, {0, -50});
            ImgIcon->GetObject()->SetActive(true);
            ImgIcon->SetSprite(PriceIconSprite);
            // Ad tints this same icon, so the colour has to be set back here.
            ImgIcon->SetColor(engine::Color::White());
            place(ImgIcon->Transform(), {36, 36}, {-30, 0});
            TextTitle->GetObject()->SetActive(true);
            TextTitle->SetText("100");
            place(TextTitle->Transform(), {55, 48}, {16, 0});
            break;
        case PointType::Ad:
            place(rt, {48, 48}, {30, 40});
            ImgIcon->GetObject()->SetActive(true);
            ImgIcon->SetSprite(AdIconSprite);
            ImgIcon->SetColor(Util::ColorHtmlString("333333", 1));
            place(ImgIcon->Transform(), {40, 40}, {0, -2});
            TextTitle->GetObject()->SetActive(false);
            break;
        case PointType::Free:
            GetObject()->SetActive(false);
            break;
    }
}
