// Fixtures of the item and theme tests: the panel world with a fresh persistent folder, the shipped sprites,
// small skin tables of the test's own, and the messages of the item tool recorded in order.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "core/GEvent.h"
#include "core/RandomSource.h"
#include "core/RewardItem.h"
#include "core/StatusUtil.h"
#include "core/TemplateService.h"
#include "engine/core/Paths.h"
#include "platform/credentials/EncryptedFileStore.h"
#include "progression/ItemTool.h"
#include "ui/PanelFixture.h"

// Boards: 0 default; 1 the reward of level 4; 2 and 4 buyable (4 dark); 3 unavailable; 5 the reward of
// level 7, whose frame is unavailable; 6 the reward of level 8, whose frame is also a reward.
inline constexpr const char* FixtureBoards =
    R"(id|IsDefault|GotByCompleteLevelId|SkinName|AssetName|ThumbnailAssetName|Index|LanguageKey|CoinPrice|IsAvailable|GameColorType
int|bool|int|string|string|string|int|string|int|bool|int
|||||||||||
0|True|-1|B0|ic_coin|ic_hint|0|k|0|True|0
1|False|4|B1|ic_menu|ic_theme|1|k|0|True|0
2|False|-1|B2|ic_levels|ic_video|2|k|500|True|0
3|False|-1|B3|ic_close|ic_close|3|k|500|False|1
4|False|-1|B4|ic_refresh|ic_preview|4|k|500|True|1
5|False|7|B5|ic_coin|ic_hint|5|k|0|True|0
6|False|8|B6|ic_coin|ic_hint|6|k|0|True|0
)";
// Frames: 0 default; 1 the reward of level 4; 2 and 4 buyable; 3 the reward of level 7, unavailable; 5 the
// reward of level 8.
inline constexpr const char* FixtureFrames =
    R"(id|IsDefault|GotByCompleteLevelId|SkinName|AssetName|ThumbnailAssetName|Index|LanguageKey|CoinPrice|HavaShadow|IsAvailable
int|bool|int|string|string|string|int|string|int|bool|bool
|||||||||||
0|True|-1|F0|ic_coin|ic_hint|0|k|0|True|True
1|False|4|F1|ic_menu|ic_theme|1|k|0|False|True
2|False|-1|F2|ic_levels|ic_video|2|k|500|True|True
3|False|7|F3|ic_close|ic_close|3|k|0|True|False
4|False|-1|F4|ic_refresh|ic_preview|4|k|500|True|True
5|False|8|F5|ic_coin|ic_hint|5|k|0|True|True
)";
// Effects: 0 default; 1 and 3 buyable; 2 unavailable.
inline constexpr const char* FixtureEfxs =
    R"(id|IsDefault|GotByCompleteLevelId|SkinName|AssetName|ThumbnailAssetName|Index|LanguageKey|CoinPrice|IsAvailable
int|bool|int|string|string|string|int|string|int|bool
||||||||||
0|True|-1|E0|fx|ic_hint|0|k|0|True
1|False|-1|E1|fx|ic_theme|1|k|500|True
2|False|-1|E2|fx|ic_close|2|k|500|False
3|False|-1|E3|fx|ic_video|3|k|500|True
)";

class ProgressionTest : public PanelTest {
protected:
    ProgressionTest() {
        engine::Paths::SetPersistentDataPath(folder.Path());
        StatusUtil::SetCredentialStoreFactory(
            [](const std::string& f) { return std::make_unique<platform::EncryptedFileStore>(f); });
        std::filesystem::create_directory_symlink(std::string(QUILBEX_SOURCE_DIR) + "/data/sprites",
                                                  std::string(getenv("QUILBEX_DATA_ROOT")) + "/sprites");
        auto& tables = TemplateService::Instance();
        TemplateService::ParseTable(FixtureBoards, tables.lstBoardskinTemplate);
        TemplateService::ParseTable(FixtureFrames, tables.lstPhotoframeskinTemplate);
        TemplateService::ParseTable(FixtureEfxs, tables.lstEfxskinTemplate);
        auto& bus = engine::EventBus::Global();
        bus.Subscribe<GEvent_CGCoin_Refresh>([this](const GEvent_CGCoin_Refresh& e) {
            messages.push_back(std::string("coin ") + (e.Show ? "shown" : "hidden"));
        });
        bus.Subscribe<GEvent_Item_Info_Update>([this](const auto&) { messages.push_back("update"); });
        bus.Subscribe<GEvent_Cur_Using_Board_Change>([this](const auto&) { messages.push_back("board"); });
        bus.Subscribe<GEvent_Cur_Using_PhotoFrame_Change>(
            [this](const auto&) { messages.push_back("frame"); });
        bus.Subscribe<GEvent_Cur_Using_Efx_Change>([this](const auto&) { messages.push_back("efx"); });
    }
    ~ProgressionTest() override {
        ItemTool::SetRewardPopupOpener(nullptr);
        RandomSource::ResetForTests();
    }
    static std::shared_ptr<RewardItem> Item(GEnum::ItemType type, std::string param) {
        return std::make_shared<RewardItem>(type, std::move(param));
    }

    TempFolder folder;
    std::vector<std::string> messages;
};
