// ui/NavigationBar.h: the top bar: background, title, three rows of icon buttons and the coin button.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/resources/ChildBinding.h"
#include "engine/resources/ResLoader.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "ui/BtnCoin.h"
#include "ui/BtnIcon.h"
#include "ui/TextBase.h"

class NavigationBar : public engine::Component {
public:
    enum class Direction : std::int32_t { Left = 0, Right = 1, Center = 2 };

    engine::Image* Bg = nullptr;
    std::int32_t NowCoins = 0;  // the balance on display
    engine::CanvasGroup* canvasGroup = nullptr;
    ::BtnCoin* BtnCoin = nullptr;
    engine::Object* RTLeftBtnBg = nullptr;
    engine::Object* RTRightBtnBg = nullptr;
    engine::Object* RTHorizontalBtnBg = nullptr;
    TextBase* TextTitle = nullptr;

    // A pooled icon button of that type, hidden; with `hideBG` its own image is transparent.
    BtnIcon* CreateBtnVC(BtnIcon::Type btnType, bool hideBG);
    void CleanAllIconBtn();
    void CleanIconBtn(engine::Object* parent);
    void ShowNav(const std::vector<BtnIcon*>& leftBtnList, const std::vector<BtnIcon*>& rightBtnList,
                 bool btnCoin, const std::string& titleLocalizationTextKey);
    void ShowNav(const std::vector<BtnIcon*>& btnList, bool btnCoin,
                 const std::string& titleLocalizationTextKey);
    void RefreshBtn(const std::vector<BtnIcon*>& newBtnArray, Direction btnDirection);
    // Counts the display to the stored balance, over 0.5 s when animated.
    void RefreshCoin(bool animation);
    void InitBtn(BtnIcon* btnIcon, engine::Object* rtParent);
    // Above 9999 the thousands and "K" (12999 shows 12K); otherwise the number.
    static std::string AddKWhenExceedOneMillion(std::int32_t coins);

    void BindChildren(engine::ChildBinding& bind);

protected:
    void Awake() override;

private:
    void DestroyChildren(engine::Object* parent);

    std::shared_ptr<engine::ResLoader> _resLoader = engine::ResLoader::Allocate();
    std::vector<engine::Handle<BtnIcon>> _btnPool;
};
