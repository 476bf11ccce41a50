// ads/ConsentTexts.h: sets the text of a child of a consent popup by language key; a child the template
// lacks is left alone.
#pragma once
#include <string_view>

#include "core/LanguageService.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

inline void SetConsentText(engine::Object* root, std::string_view path, std::string_view key) {
    if (auto* o = root->Find(path))
        if (auto* t = o->GetComponent<engine::Text>()) t->SetText(LanguageService::Instance().GetText(key));
}
