// puzzle/PanelLevel.h: the level list: a tab for normal levels and, once one exists, a tab for side levels;
// groups of 100 levels with the newest first, and a chosen group's grid of level numbers. A tapped number
// starts that level afresh.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/LevelData.h"
#include "engine/core/Routine.h"
#include "engine/resources/ChildBinding.h"
#include "ui/framework/UIPanel.h"
#include "ui/framework/ViewController.h"
#include "ui/list/CellGridAdapter.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine
class PanelLevel;

class PanelLevelData : public UIPanelData {
public:
    std::int64_t TargetLevelIndex = -1;
    bool HaveBtnClose = true;
    bool InLevelPage = true;
    bool UseCompleteAni = false;
    bool CloseEqualsPlay = false;
};

// One group of 100 levels in the group list.
class CellLevelGroup : public ViewController {
public:
    engine::Button* CellBtn = nullptr;
    PanelLevel* panel = nullptr;
    std::int32_t startIndex = 0;
    engine::Text* TextGroupRage = nullptr;
    engine::Text* TextStarStatus = nullptr;

    void InitCell(std::int32_t start, PanelLevel* tPanel);
    void BindChildren(engine::ChildBinding& bind);
};

// One level number in a group's grid.
class CellLevel : public ViewController {
public:
    engine::Button* CellBtn = nullptr;
    engine::Object* StarsList = nullptr;
    engine::Object* ImgStarA = nullptr;
    engine::Object* ImgStarB = nullptr;
    engine::Object* ImgStarC = nullptr;
    PanelLevel* panel = nullptr;
    engine::Object* ImgBg = nullptr;
    engine::Object* TextLevelIndex = nullptr;

    void InitLevelCell(std::int32_t levelIndex, PanelLevel* tPanel);
    void OnCellClick();
    std::int32_t LevelIndex() const { return _levelIndex; }
    void BindChildren(engine::ChildBinding& bind);

protected:
    void OnEnable() override;

private:
    std::int32_t _levelIndex = 0;
    engine::Text* _number = nullptr;
};

// The older level cell with its states; no screen makes it.
class CellLevelNew : public ViewController {
public:
    enum class CellState : std::int32_t { Shown = 0, Highest = 1, Locked = 2 };

    engine::Button* CellBtn = nullptr;
    engine::Object* ImgHighestBg = nullptr;
    engine::Object* ImgLock = nullptr;
    engine::Object* ImgSelectedBg = nullptr;
    engine::Object* ImgOuterRing = nullptr;
    engine::Object* ImgInnerRing = nullptr;
    engine::Text* TextLevelIndex = nullptr;

    void InitCell(std::int32_t levelIndex, bool selected);
    void CompleteAni();
    CellState State() const { return _state; }
    std::int32_t LevelIndex() const { return _levelIndex; }
    void BindChildren(engine::ChildBinding& bind);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnCellClick();
    void OnLevelSelect(std::int32_t levelIndex);

    CellState _state = CellState::Locked;
    std::int32_t _levelIndex = 0;
    std::uint64_t _selectEvent = 0;
};

// The template's cell is the child "CellTemplate" of the list, kept inactive.
class LevelGroupCellAdapter : public CellGridAdapter<CellLevelGroup, std::int32_t> {
public:
    void BeforeStart() override;
    void UpdateView(CellLevelGroup* view, const std::int32_t& model) override;

protected:
    void Awake() override;

private:
    PanelLevel* _panel = nullptr;
};

class LevelCellAdapter : public CellGridAdapter<CellLevel, std::int32_t> {
public:
    // Width and height of a cell, applied when the view starts.
    engine::Vector2 CellSize{180, 150};
    void BeforeStart() override;
    void UpdateView(CellLevel* view, const std::int32_t& model) override;

protected:
    void Awake() override;

private:
    PanelLevel* _panel = nullptr;
};

class PanelLevel : public UIPanel {
public:
    static void RegisterTemplateComponents();
    void BindChildren(engine::ChildBinding& bind);

    std::int32_t NowTab() const { return _nowSelectTab; }
    std::int32_t NowSelectedGroup() const { return _nowSelectedGroup; }
    std::int32_t NowSelectedLevelIndex() const { return _nowSelectedLevelIndex; }
    bool InDetail() const { return _inDetail; }
    bool ShowSide() const { return _showSide; }
    // The models the two lists were last handed.
    const std::vector<std::int32_t>& GroupModels() const { return _groupModels; }
    const std::vector<std::int32_t>& LevelModels() const { return _levelModels; }
    LevelGroupCellAdapter* GroupAdapter() const { return levelGroupCellAdapter; }
    LevelCellAdapter* CellAdapter() const { return levelCellAdapter; }

    void OpenGroup(std::int32_t index);
    void OpenGame(std::int32_t index);
    void OnBtnNormalLevel();
    void OnBtnSideLevel();
    void OnBtnClose();
    // The text of a group's label or of the grid's title for the levels from `start`.
    std::string RangeText(std::int32_t start) const;

protected:
    void OnOpen(const UIDataPtr& uiData) override;
    void OnLanguageChange(const GEvent_Language_Change*) override;
    void OnClose() override;
    void ClearUIComponents() override;

private:
    void CellLevelGroupHolder();
    void InitCellLevelHolder(std::int64_t levelIndex);
    void SelectTab(std::int32_t tab, engine::Button* button);
    void MoveMarker(float x);
    void RefreshLoginState();
    void OnSyncDataSuccess();
    void StartLevel(const std::shared_ptr<LevelData>& record);
    // The last-level game screen, when the level cannot be had.
    void OpenLastLevel(bool closeMenu);
    std::int64_t HighestOfTab() const;
    engine::Routine AtEndOfFrame(std::function<void()> action);

    std::shared_ptr<PanelLevelData> _data;
    std::int32_t _nowSelectTab = 0;
    std::int32_t _nowSelectedGroup = 0;
    std::int32_t _nowSelectedLevelIndex = 0;
    bool _showSide = false;
    bool _inDetail = false;
    std::vector<std::int32_t> _groupModels;
    std::vector<std::int32_t> _levelModels;
    std::vector<std::uint64_t> _events;

    engine::Button* BtnClose = nullptr;
    engine::Text* TextClose = nullptr;
    engine::Object* ImgSwitch = nullptr;
    engine::Object* ImgMoveBoard = nullptr;
    engine::Button* BtnNormalLevel = nullptr;
    engine::Text* TxtNormalLevel = nullptr;
    engine::Button* BtnSideLevel = nullptr;
    engine::Text* TxtSideLevel = nullptr;
    engine::Object* ImgLevelGroupHolder = nullptr;
    LevelGroupCellAdapter* levelGroupCellAdapter = nullptr;
    engine::Object* ImgDetialBg = nullptr;
    LevelCellAdapter* levelCellAdapter = nullptr;
    engine::Text* TextLevelRage = nullptr;
    engine::Button* BtnLogin = nullptr;
    engine::Text* TextSound = nullptr;
    engine::Text* TextVibrative = nullptr;
    engine::Text* TextAbout = nullptr;
    engine::Text* TextBtnTitle = nullptr;
    engine::Object* ImgLevelBgComplete = nullptr;
    engine::Image* ImgBaseBannerLayout = nullptr;
};
