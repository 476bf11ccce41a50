// puzzle/ImgPoint.h: the badge in the corner of the hint and preview buttons: the count, the coin price, the
// video offer, or nothing once the preview is free for the level.
#pragma once
#include <memory>

#include "engine/core/Object.h"
#include "engine/resources/ChildBinding.h"

namespace engine {
class Image;
class Text;
class Sprite;
}  // namespace engine

class ImgPoint : public engine::Component {
public:
    enum class PointType { Count = 0, Price = 1, Ad = 2, Free = 3 };
    enum class SourceType { Hint = 0, Preview = 1 };

    PointType CornerType() const { return _type; }
    SourceType DataType() const { return _dataType; }
    void SetDataType(SourceType type) { _dataType = type; }

    // Chooses the type from the items and coins held (only while the badge is active in the scene).
    void RefreshData(bool unlockPreview);
    void RefreshType(PointType type);

    engine::Image* ImgIcon = nullptr;
    engine::Text* TextTitle = nullptr;
    std::shared_ptr<engine::Sprite> PriceIconSprite;
    std::shared_ptr<engine::Sprite> AdIconSprite;

    static void RegisterTemplateComponents();
    void BindChildren(engine::ChildBinding& bind);

private:
    PointType _type = PointType::Count;
    SourceType _dataType = SourceType::Hint;
};
