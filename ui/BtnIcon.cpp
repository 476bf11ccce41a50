/*
 * Gives a round button its icon and background from a table keyed by type, and handles its count
 * or "+" badge and its click animation. SetIconType finds the row and passes both names to Load,
 * which fetches each sprite and resizes the image to it; adjustments for single types follow after
 * that. The badge and the animation work independently of the type.
 */
#include "ui/BtnIcon.h"

#include "core/Util.h"
#include "engine/tween/Tweens.h"

namespace {
struct IconSprites {
    BtnIcon::Type type;
    const char* icon;
    const char* background;
};
// Searched by type and not by index, since the enum values have a gap before Delete = 15.
// Type::Other has no row, so setting it leaves the present images in place.
constexpr IconSprites Table[] = {
    {BtnIcon::Type::Close, "ic_pop_close", "mask_image"},
    {BtnIcon::Type::Back, "ic_back", "mask_image"},
    {BtnIcon::Type::Setting, "ic_setting", "mask_image"},
    {BtnIcon::Type::Pause, "ic_pause", "ic_white_cycle"},
    {BtnIcon::Type::Detaile, "ic_note", "mask_image"},
    {BtnIcon::Type::PropEdge, "ic_around_off", "ic_white_cycle"},
    {BtnIcon::Type::PropTheme, "ic_background", "ic_white_cycle"},
    {BtnIcon::Type::Clean, "ic_clean", "ic_white_cycle"},
    {BtnIcon::Type::PropPreview, "ic_view_on", "ic_white_cycle"},
    {BtnIcon::Type::PropEdgeSelect, "ic_around_on", "ic_white_cycle"},
    {BtnIcon::Type::PropPreviewSelect, "ic_view_off", "ic_white_cycle"},
    {BtnIcon::Type::PropPatch, "ic_hint", "ic_white_cycle"},
    {BtnIcon::Type::Achievement, "ic_achievement", "mask_image"},
    {BtnIcon::Type::Delete, "ic_delete", "mask_image"},
};
}  // namespace

void BtnIcon::BindChildren(engine::ChildBinding& bind) {
    bind("", Btn);
    bind("", BtnImage);
    bind("ImgIcon", ImgIcon);
    bind("ImgCircle", ImgCircle);
    bind("TextBase", TextBase);
    bind("TextBase/TextNum", TextNum);
    bind("ImgAdd", ImgAdd);
}

bool BtnIcon::Load(engine::Image* image, const char* name) {
    if (!image) return false;
    auto sprite = _resLoader->LoadSprite(std::string(SpriteGroup) + "/" + name);
    // "ic_back" is loaded as "common/ic_back". The counter below goes up for a sprite that is not
    // found too, and in that case the image keeps its old one.
    ++_spriteLoads;
    if (!sprite) return false;
    image->SetSprite(std::move(sprite));
    image->SetNativeSize();
    return true;
}

void BtnIcon::SetIconType(Type type) {
    if (type == _iconType) return;
    _iconType = type;
    for (const auto& row : Table) {
        if (row.type != type) continue;
        bool icon = Load(ImgIcon, row.icon);
        Load(BtnImage, row.background);
        if (type == Type::Setting && BtnImage) BtnImage->SetColor({1, 1, 1, 0.36f});
        // Has to follow Load, whose SetNativeSize would overwrite the 88 by 88 size. `icon` is
        // false for a missing ImgIcon as well, which makes the two calls below valid.
        if (type == Type::Delete && icon) {
            ImgIcon->Transform().sizeDelta = {88, 88};
            ImgIcon->SetColor(Util::ColorHtmlString("B5B5B5", 1));
        }
        return;
    }
}

void BtnIcon::SetBtnType(BtnType btnType) {
    _btnType = btnType;
    if (btnType == BtnType::Prop && ImgCircle) ImgCircle->SetActive(true);
}

void BtnIcon::UpDateText(const std::string& str, bool showAdd) {
    if (TextNum) TextNum->SetText(str);
    if (ImgAdd) ImgAdd->SetActive(showAdd);
    // The count and the "+" exclude each other: ("3", false) shows 3, while ("0", true) shows the
    // plus and keeps the text set but hidden.
    if (TextBase) TextBase->SetActive(!showAdd);
}

void BtnIcon::AddPressAnimatoin() {
    // An existing tween means the click listener is attached too, so a second call adds neither.
    if (_pressAni || !ImgIcon || !Btn) return;
    _pressAni = engine::Tweens::Scale(ImgIcon->Transform(), 0.8f, 0.1)
                    .SetLoops(2, engine::LoopType::Yoyo)
                    .SetAutoKill(false);
    // Paused so that it does not play on creation; each click then runs it from the start, 0.1 s
    // down to 0.8 and 0.1 s back.
    _pressAni.Pause();
    Btn->onClick.AddListener([this] { _pressAni.Restart(); });
}
