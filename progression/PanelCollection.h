// progression/PanelCollection.h: the album: the collection box's progress, the side level reached, and the
// unlocked collections in rows of three.
#pragma once
#include <memory>
#include <vector>

#include "engine/event/EventBus.h"
#include "engine/resources/ChildBinding.h"
#include "ui/framework/UIPanel.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine
class CellCollection;
class TextBase;

class PanelCollectionData : public UIPanelData {};

class PanelCollection : public UIPanel {
public:
    // BuildCells compares this with the child count of the last row, so a row must have no
    // children other than its cells.
    static constexpr std::size_t CellsPerRow = 3;

    static void RegisterTemplateComponents();
    void BindChildren(engine::ChildBinding& bind);

    // Rows and cells are returned as borrowed pointers, good only until ClearUIComponents empties
    // the lists.
    const std::vector<engine::Object*>& Rows() const { return _rows; }
    const std::vector<CellCollection*>& Cells() const { return _cells; }

protected:
    void OnOpen(const UIDataPtr& uiData) override;
    void OnLanguageChange(const GEvent_Language_Change*) override;
    void OnClose() override;
    void ClearUIComponents() override;

private:
    void RefreshProgress();
    void BuildCells();
    void RefreshNew();

    std::shared_ptr<PanelCollectionData> _data;
    // Set at the end of OnOpen and reset in OnClose.
    engine::Subscription _refresh;
    // In creation order; only the last row may still have room.
    std::vector<engine::Object*> _rows;
    std::vector<CellCollection*> _cells;
    // True once the button listeners are added; it is not reset on close.
    bool _bound = false;

    // This and the pointers below are filled by BindChildren, which must run before OnOpen.
    TextBase* _textTitle = nullptr;
    engine::Text* _textGiftBoxProgress = nullptr;
    engine::Image* _imgGiftBox = nullptr;
    engine::Text* _textLevel = nullptr;
    engine::Button* _btnCheatAddCollection = nullptr;
    engine::Button* _btnBack = nullptr;
    engine::Object* _content = nullptr;
};
