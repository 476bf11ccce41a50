// A fresh data folder with the shipped text tables, the collection table built, and a scripted random source
// for the draws of the rewards.
#pragma once
#include <deque>
#include <memory>

#include "GameFixture.h"
#include "core/RandomSource.h"
#include "core/ScriptedRandom.h"
#include "core/TemplateService.h"
#include "progression/CollectionManager.h"

class RewardRulesTest : public GameTest {
protected:
    RewardRulesTest() {
        TemplateService::Instance().Init();
        CollectionManager::Instance().Init();
    }
    ~RewardRulesTest() override { RandomSource::ResetForTests(); }
    // The draws that follow come from `ints`, in order; a draw past them fails the test.
    std::shared_ptr<ScriptedRandom> Script(std::deque<int> ints) {
        auto r = std::make_shared<ScriptedRandom>(std::move(ints));
        RandomSource::SetShared(r);
        return r;
    }
    static StatusList Unlocked(int count) {
        StatusList ids;
        for (int i = 0; i < count; ++i) ids.push_back(i);
        return ids;
    }
};
