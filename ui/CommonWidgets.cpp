#include "ui/CommonWidgets.h"

#include "engine/resources/ViewTemplate.h"
#include "ui/BtnCoin.h"
#include "ui/BtnCommon.h"
#include "ui/BtnIcon.h"
#include "ui/CGCoin.h"
#include "ui/GOCoin.h"
#include "ui/ImgToast.h"
#include "ui/NavigationBar.h"
#include "ui/UIParticleSystem.h"

namespace {
template <class T>
void Add(const char* name) {
    if (!engine::ComponentRegistry::Find(name)) engine::ComponentRegistry::Register<T>(name);
}
}  // namespace

void CommonWidgets::RegisterTemplateComponents() {
    TextBase::RegisterTemplateComponents();
    ImgToast::RegisterTemplateComponents();
    BtnCommon::RegisterTemplateComponents();
    UIParticleSystem::RegisterTemplateComponents();
    Add<BtnCoin>("BtnCoin");
    Add<GOCoin>("GOCoin");
    Add<CGCoin>("CGCoin");
    Add<BtnIcon>("BtnIcon");
    Add<NavigationBar>("NavigationBar");
}
