// puzzle/PanelGame.h: the screen every level is played on: header with the level caption and coins, the
// board, the tool bar with its aids, the game clock with its autosave, and the last-level state when no level
// is left.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/GEnum.h"
#include "engine/core/Routine.h"
#include "puzzle/GameBoardHost.h"
#include "puzzle/PanelGameData.h"
#include "ui/framework/UIPanel.h"

namespace engine {
class Button;
class Image;
class RawImage;
class Text;
class Material;
class Texture;
}  // namespace engine
class BtnGame;
class SPHeart;
class ImgPoint;
class ImgPreview;

class PanelGame : public UIPanel, public GameBoardHost {
public:
    bool UIClickable = true;

    // GameBoardHost.
    std::weak_ptr<engine::LifeToken> LifeOf() const override { return UIPanel::LifeOf(); }
    engine::Object* TileLayer() override { return _rtTile; }
    engine::ResLoader& Loader() override { return *UIPanel::Loader(); }
    std::array<engine::Vector3, 4> TileDragCorners() const override { return _tileDragCornerArray; }
    bool GuideLevel() const override { return _guideLevel; }
    double GameTimer() const override { return _gameTimer; }
    void SetGameTimer(double seconds) override { _gameTimer = seconds; }
    void PauseGame() override { _gamePause = true; }
    void ContinueGame() override { _gamePause = false; }
    void SetIsRestore(bool restored) override { _isRestore = restored; }
    void GameCompleta() override;
    void ShowOutOfSteps() override;
    void InitHearts(int maxHeart) override;
    engine::Object* GuideHand() override { return _guideHandRT.Get(); }
    void SideGuideStep(int state) override;
    void HideGuideCaption() override;

    // Every heart whole again: at the level start and after a continue.
    void RestoreStep();
    // The first-level tutorial; the side-level tutorial from `sideState`; the hand's end.
    void InitGuideAnimation();
    void InitGuideAnimation(int sideState);
    void DestoryGuideAnimation();
    // The side-level set-up at the end of the level start's frame: the blurred picture and hidden tiles.
    engine::Routine SetSideMode();
    const std::vector<SPHeart*>& HeartList() const { return _heartList; }

    bool GamePause() const { return _gamePause; }
    bool IsRestore() const { return _isRestore; }
    const std::shared_ptr<PanelGameData>& Data() const { return _data; }

    void ReleaseRes();
    void InitBoardScale();
    void InitTile();
    // One second of the game clock; exposed so that the clock's rule is testable without waiting.
    void TimerTick();

    static void RegisterTemplateComponents();
    // Its children in the "PanelGame" template; a template without one of them does not open.
    void BindChildren(engine::ChildBinding& bind);
    // The template also names the board cut-out material's shader: "BgMaskMaterial": {"shader": name}.
    void ApplyTemplate(const nlohmann::json& settings, engine::ViewContext& context) override;
    void WriteTemplate(nlohmann::json& out, const engine::ViewContext& context) const override;

protected:
    void OnOpen(const UIDataPtr& uiData) override;
    void OnLanguageChange(const GEvent_Language_Change* message) override;
    void OnClose() override;
    void ClearUIComponents() override;

private:
    // The framework's hook of that name takes data; this one is the first-open set-up.
    using UIPanel::InitUI;
    void WireButtons();
    void RegisterEvents();
    void InitUI();
    void InitGame();
    // The steps of InitGame, in its order.
    void StartCleanly();
    void ChooseFormType(LevelData& level) const;
    bool IsGuideLevel() const;
    bool IsSideGuideLevel() const;
    // False when the level cannot be played; the last-level state then shows.
    bool BuildBoard(const LevelData& level);
    void StartClock();
    void ChooseGuide(const LevelData& level, bool sideGuide);
    void StartLevelAds();
    void LogStageStart(const LevelData& level);
    void ShowCheatDifficulty();
    void RefreshLevelUI();
    void ShowLastLevel();
    void RefreshCaption();
    void RefreshCoins();
    static bool CurrentLevelKnown();
    void RefreshColorType(GEnum::ColorType colorType);
    void RefreshBoardTheme();
    void RefreshPhotoFrameTheme();
    void RefreshCheckMode();
    void InitPreview();
    void UnlockPreview();
    void InitTimer();
    void SaveGame();
    void OnBtnHint();
    void OnBtnPreview();
    void OnBtnMenu();
    void OnBtnTheme();
    void OnBtnRefresh();
    void OnBtnRefreshMenu();
    // The button takes no press for `seconds` against double taps; it comes back if it still exists.
    void LockOut(engine::Button* button, double seconds);
    void DestroyTileViews();
    bool IsSideLevel() const;
    engine::Routine StartOfLevelPopups();
    void OpenComplete(bool newestSide);
    void RefreshCollection();
    // Start-of-level step 3: the daily calendar when due, claimed as it opens.
    engine::Routine DailyRewardStep();
    void OnStepRefresh();
    void OnImgMaskClick();
    void MakeGuideHand();
    // The caption box under `parent`, shown with `text`.
    void ShowSideCaption(engine::Object* parent, const std::string& text);
    std::shared_ptr<engine::Texture> BlurredPicture() const;

    std::shared_ptr<PanelGameData> _data;
    bool _guideLevel = false;
    double _gameTimer = 0;
    bool _gamePause = true;
    bool _timerStarted = false;
    int _useHintCount = 0;
    bool _unlockPreview = false;
    bool _isInit = false;
    bool _isRestore = false;
    std::array<engine::Vector3, 4> _tileDragCornerArray{};
    std::shared_ptr<engine::Material> BgMaskMaterial;
    std::shared_ptr<engine::Texture> _bgMaskTexture;
    std::string _bgMaskName;
    std::vector<std::uint64_t> _events;

    engine::Object* _panelBase = nullptr;
    engine::Image* _imgBaseBg = nullptr;
    engine::Object* _imgBgMask = nullptr;
    engine::Image* _imgHeaderBg = nullptr;
    engine::Image* _imgBaseBannerLayout = nullptr;
    engine::Image* _imgBaseFooterLayoutBg = nullptr;
    engine::Object* _rtBtnBg = nullptr;
    BtnGame* _btnMenu = nullptr;
    BtnGame* _btnTheme = nullptr;
    BtnGame* _btnPreview = nullptr;
    BtnGame* _btnHint = nullptr;
    BtnGame* _btnCollection = nullptr;
    ImgPoint* _imgPreviewPoint = nullptr;
    ImgPoint* _imgHintPoint = nullptr;
    engine::Text* _textLevel = nullptr;
    engine::Text* _textCoin = nullptr;
    engine::Object* _rtGameBg = nullptr;
    engine::Object* _rtBoard = nullptr;
    engine::RawImage* _rImgBg = nullptr;
    engine::Object* _imgBoardShadow = nullptr;
    engine::Image* _imgBoard = nullptr;
    engine::Object* _rtTile = nullptr;
    engine::Object* _guideTextBox = nullptr;
    ImgPreview* _imgPreview = nullptr;
    engine::Object* _rtRefresh = nullptr;
    engine::Text* _textRefreshContent = nullptr;
    engine::Button* _btnRefresh = nullptr;
    engine::Text* _btnRefreshTitle = nullptr;
    engine::Button* _btnRefreshMenu = nullptr;
    engine::Text* _btnRefreshMenuText = nullptr;
    engine::Object* _rtHeartsHolder = nullptr;
    engine::Object* _rtChect = nullptr;
    engine::Text* _textCheatDifInfo = nullptr;
    engine::Object* _imgGuideBg = nullptr;
    engine::Button* _btnCheatHint = nullptr;
    engine::Button* _btnCheatSkip = nullptr;
    engine::Button* _btnCheatPop = nullptr;
    std::vector<SPHeart*> _heartList;
    engine::Handle<engine::Object> _guideHandRT;
    engine::Object* _imgBaseBoardLayout = nullptr;
    engine::Text* _textGuide = nullptr;
    engine::Text* _textSideGuideStep = nullptr;
    engine::Image* _imgMask = nullptr;
    engine::Button* _imgMaskButton = nullptr;
    // The hearts shown above the mask while the tutorial explains them.
    engine::Handle<engine::Object> _heartsOverMask;
};
