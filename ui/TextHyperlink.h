// ui/TextHyperlink.h: a text whose a-tags are tappable links; a tap inside a link's boxes opens its address
// in the system browser.
#pragma once
#include <string>
#include <vector>

#include "engine/input/EventHandlers.h"
#include "ui/TextBase.h"

struct HyperlinkInfo {
    int StartIndex = 0;  // first and last character of the label, counted without spaces and line breaks
    int EndIndex = 0;
    std::string Name;                   // the address
    std::vector<engine::Rect> BoxList;  // local rectangles, one per line the label spans
};

class TextHyperlink : public TextBase, public engine::PointerClickHandler {
public:
    // Sets the text from markup with "<a href=ADDRESS>label</a>" links; the text shown keeps the labels.
    void SetHyperlinkText(const std::string& markup);
    const std::vector<HyperlinkInfo>& Links() const { return _hyperlinkInfoList; }
    // Works out every link's boxes from the laid-out text in the current rectangle.
    void RebuildBoxes();
    bool ShowTestBound() const { return _showTestBound; }
    void SetShowTestBound(bool show) { _showTestBound = show; }

    void OnPointerClick(engine::PointerEventData& e) override;

protected:
    void Start() override;

private:
    void ShowBoundBoxes();

    std::vector<HyperlinkInfo> _hyperlinkInfoList;
    bool _showTestBound = false;
};
