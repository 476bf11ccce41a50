// progression/CellCollection.h: one collection in the album: its picture, its name, and the new mark with its
// turning light; a tap opens the collection's page.
#pragma once
#include <memory>

#include "engine/resources/ChildBinding.h"
#include "progression/CollectionData.h"
#include "ui/framework/ViewController.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class CellCollection : public ViewController {
public:
    engine::Button* BtnIcon = nullptr;
    engine::Image* ImgIcon = nullptr;  // the image of BtnIcon
    engine::Text* TextCollectionName = nullptr;
    engine::Object* Light = nullptr;
    engine::Object* RedDot = nullptr;

    void SetData(std::shared_ptr<CollectionData> data);
    const std::shared_ptr<CollectionData>& Data() const { return _data; }
    // New while its id is in the list of unseen collections.
    void RefreshNew();
    bool IsNew() const { return _isNew; }
    void OnClick();

    void BindChildren(engine::ChildBinding& bind);
    static void RegisterTemplateComponents();

protected:
    void Update() override;

private:
    std::shared_ptr<CollectionData> _data;
    bool _isNew = false;
    bool _bound = false;
};
