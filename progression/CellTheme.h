// progression/CellTheme.h: one skin in the theme screen's grid: its thumbnail, whether it is owned, in use or
// locked (with the level that unlocks it), and the tap that makes it current or says how to get it.
#pragma once
#include <cstdint>
#include <memory>

#include "core/ThemeData.h"
#include "engine/resources/ChildBinding.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "ui/TextBase.h"

class CellTheme : public engine::Component {
public:
    enum class CellState : std::int32_t { Lock = 0, Unlock = 1, Select = 2 };

    static void RegisterTemplateComponents();
    void BindChildren(engine::ChildBinding& bind);

    // Binds the data and draws the cell.
    void SetModel(std::shared_ptr<ThemeData> data);
    CellState State() const { return _cellState; }
    const std::shared_ptr<ThemeData>& Data() const { return _data; }

    engine::Image* ImgPhotoFrameContent = nullptr;
    engine::Image* ImgBackgroundContent = nullptr;
    engine::Image* ImgEfxgroundContent = nullptr;
    engine::Object* ImgSelect = nullptr;
    engine::Object* ImgUnSelect = nullptr;
    engine::Object* ImgLock = nullptr;
    TextBase* TextLock = nullptr;

protected:
    void OnDisable() override;

private:
    void OnCellClick();

    std::shared_ptr<ThemeData> _data;
    engine::Button* _btnCell = nullptr;
    CellState _cellState = CellState::Lock;
};
