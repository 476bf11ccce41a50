// ui/BtnIcon.h: a round icon button of the bar and the toolbars, its icon and background from the sprite
// group "common", with an optional count or "+" badge.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/resources/ChildBinding.h"
#include "engine/resources/ResLoader.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "ui/TextBase.h"
#include "ui/framework/ViewController.h"

class BtnIcon : public ViewController {
public:
    enum class BtnType : std::int32_t { Normal = 0, Prop = 1 };
    enum class Type : std::int32_t {
        Other = 0,
        Close = 1,
        Back = 2,
        Setting = 3,
        Pause = 4,
        Detaile = 5,
        PropEdge = 6,
        PropTheme = 7,
        Clean = 8,
        PropPreview = 9,
        PropEdgeSelect = 10,
        PropPreviewSelect = 11,
        PropPatch = 12,
        Achievement = 13,
        Delete = 15,
    };
    static constexpr const char* SpriteGroup = "common";

    engine::Button* Btn = nullptr;
    engine::Image* BtnImage = nullptr;  // the button's own image: the background
    engine::Image* ImgIcon = nullptr;
    engine::Object* ImgCircle = nullptr;
    engine::Object* TextBase = nullptr;  // holds the count text
    ::TextBase* TextNum = nullptr;
    engine::Object* ImgAdd = nullptr;

    Type IconType() const { return _iconType; }
    // Loads the icon and background of a new type; the same type reloads nothing.
    void SetIconType(Type type);
    void SetBtnType(BtnType btnType);
    void UpDateText(const std::string& str, bool showAdd);
    void AddPressAnimatoin();
    void SetPropNum() {}
    // How many sprites the button has loaded, for tests.
    std::size_t SpriteLoads() const { return _spriteLoads; }

    void BindChildren(engine::ChildBinding& bind);

private:
    bool Load(engine::Image* image, const char* name);

    std::shared_ptr<engine::ResLoader> _resLoader = engine::ResLoader::Allocate();
    Type _iconType = Type::Other;
    BtnType _btnType = BtnType::Normal;
    engine::Tween _pressAni;
    std::size_t _spriteLoads = 0;
};
