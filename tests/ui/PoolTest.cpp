// Named pools: their reserve, growth, returns, the start-up pools, and effects played over the UI.
#include "CaseNames.h"
#include "LogLines.h"
#include "ScratchViews.h"
#include "UiFixture.h"
#include "engine/particles/ParticleSystem.h"
#include "ui/ObjectPoolManager.h"
#include "ui/ParticleManager.h"
#include "ui/PoolManager.h"

// These tests drive pools at three levels: a Pool built directly, the ObjectPoolManager registry
// that finds pools by name, and PoolManager, which also tracks what it handed out. Each pool check
// follows the same path: objects leave the waiting store, count as in use, and come back inactive
// under the pool's root. The effect tests use ParticleManager and simulated time instead.
// Everything is built from small view templates that the fixture writes to a scratch data root, so
// a test can only use names written in the constructor.
class PoolTest : public UiTest {
protected:
    PoolTest() {
        views.Write("item", R"({"name": "item"})");
        views.Write("gocoin", R"({"name": "gocoin"})");
        views.Write("comstagerewardenter", R"({"name": "comstagerewardenter"})");
        // The particle system sits on a child, not on the root, so sorting and lifetime work only
        // if the code searches below the root. Its duration of 2 is the base of the timings
        // checked further down.
        views.Write("fx_once", R"({"name": "fx_once", "children": [{"name": "Sparks",
            "components": [{"type": "ParticleSystem", "loop": false, "duration": 2}]}]})");
        views.Write("fx_loop",
                    R"({"name": "fx_loop", "components": [{"type": "ParticleSystem", "loop": true}]})");
        views.Write("fx_none", R"({"name": "fx_none"})");
    }
    // Counts only direct children. Stored objects hang directly under the pool's root, so for a
    // pool with nothing handed out this equals WaitingCount().
    static int InactiveChildren(engine::Object* root) {
        int n = 0;
        for (auto* c : root->Children()) n += c->ActiveSelf() ? 0 : 1;
        return n;
    }
    // As a member it is built after the UiTest base and before the constructor body, which needs
    // it to write the templates. It is destroyed before the base, so the scratch files are already
    // gone when the base's destructor runs.
    ScratchViews views{"pools"};
};

// A size of 10 stores 11 objects. Taking ten leaves 1 waiting, and the eleventh request finds that
// last one, adds another to make 2 and hands one out, so 1 is still waiting.
TEST_F(PoolTest, APoolOfTenHoldsElevenAndGrowsByOneBeforeItRunsDry) {
    Pool pool("P", "item", nullptr, 10, PoolInflationType::INCREMENT);
    ASSERT_TRUE(pool.RootObj());
    EXPECT_EQ(pool.RootObj()->Name(), "PPool");
    EXPECT_EQ(pool.WaitingCount(), 11u);
    EXPECT_EQ(InactiveChildren(pool.RootObj()), 11);
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(pool.NextAvailableObject(true));
    EXPECT_EQ(pool.WaitingCount(), 1u);
    EXPECT_EQ(pool.ObjectsInUse(), 10);
    engine::Object* next = pool.NextAvailableObject(false);
    ASSERT_TRUE(next);
    EXPECT_FALSE(next->ActiveSelf()) << "handed out without activating";
    EXPECT_EQ(pool.WaitingCount(), 1u) << "grew by one first, then handed one out";
}

// Both pools start with 2 objects, and the first take leaves 1 waiting and 1 in use. On the second
// take INCREMENT adds 1, giving 2 waiting and 1 after the hand-out. DOUBLE adds 1 in use plus 1
// waiting, giving 3 waiting and 2 after the hand-out.
TEST_F(PoolTest, DoubleGrowthAddsWhatIsInUseAndWaiting) {
    struct Case {
        const char* name;
        PoolInflationType type;
        int take;
        std::size_t waitingAfter;
    } cases[] = {{"increment", PoolInflationType::INCREMENT, 2, 1},
                 {"double", PoolInflationType::DOUBLE, 2, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Pool pool("P", "item", nullptr, 1, c.type);  // two objects; the second request finds one waiting
        for (int i = 0; i < c.take; ++i) ASSERT_TRUE(pool.NextAvailableObject(true));
        EXPECT_EQ(pool.WaitingCount(), c.waitingAfter);
    }
}

// The pool starts with 3 waiting. Taking one gives 2 waiting and 1 in use, the first return gives
// 3 and 0, and the second leaves the store at 3 but lowers the use count to -1.
TEST_F(PoolTest, ReturningTwiceCountsTwiceButStoresOnceAndAnotherPoolsObjectIsRefused) {
    LogLines log;
    Pool pool("P", "item", nullptr, 2, PoolInflationType::INCREMENT);
    Pool other("Q", "item", nullptr, 1, PoolInflationType::INCREMENT);
    engine::Object* obj = pool.NextAvailableObject(true);
    auto* po = obj->GetComponent<PoolObject>();
    pool.ReturnObjectToPool(po);
    pool.ReturnObjectToPool(po);
    EXPECT_EQ(pool.ObjectsInUse(), -1);
    EXPECT_EQ(pool.WaitingCount(), 3u);
    EXPECT_FALSE(obj->ActiveSelf());
    EXPECT_EQ(obj->Parent(), pool.RootObj());

    // The object still belongs to P, so Q must keep its count unchanged and log both names, the
    // object's pool first and the refusing pool second.
    std::size_t before = other.WaitingCount();
    other.ReturnObjectToPool(po);
    EXPECT_EQ(other.WaitingCount(), before);
    EXPECT_TRUE(log.Has("Trying to add object to incorrect pool P Q"));
}

TEST_F(PoolTest, APoolWithoutTemplateIsEmpty) {
    Pool pool("P", "", nullptr, 5, PoolInflationType::INCREMENT);
    EXPECT_FALSE(pool.RootObj());
    EXPECT_FALSE(pool.NextAvailableObject(true));
}

TEST_F(PoolTest, TheRegistryAnswersNullForAnUnknownPoolAndIgnoresObjectsWithoutPoolObject) {
    LogLines log;
    auto& registry = ObjectPoolManager::Get();
    // With a last argument of 0 an unknown name gives null silently, while 1 gives the same null
    // with a log line. The silent call has to come first, because the log keeps what the later
    // call writes.
    EXPECT_FALSE(registry.GetObjectFromPool("none", true, 0));
    EXPECT_FALSE(log.Has("pool is not init"));
    EXPECT_FALSE(registry.GetObjectFromPool("none", true, 1));
    EXPECT_TRUE(log.Has("[ResourceManager]:none pool is not init"));
    auto* loose = World().CreateObject("Loose");
    registry.ReturnObjectToPool(loose);
    EXPECT_EQ(loose->Parent(), nullptr);
    registry.InitPool("item", "P", 1, PoolInflationType::INCREMENT);
    // Had this call replaced the pool, a size of 9 would leave 10 waiting. The 2 checked below can
    // only come from the first call's size of 1.
    registry.InitPool("item", "P", 9, PoolInflationType::INCREMENT);
    EXPECT_EQ(registry.FindPool("P")->WaitingCount(), 2u) << "a second InitPool keeps the first pool";
    EXPECT_EQ(registry.FindPool("P")->RootObj()->Parent(), registry.GetObject());
}

// Init() must run before the start-up pools can be found. The waiting counts are again one above
// the size, so 11 means a size of 10 and 2 means a size of 1.
TEST_F(PoolTest, PoolManagerFillsTheStartUpPoolsAndTakesBackWhatItHandedOut) {
    auto& pools = PoolManager::Instance();
    pools.Init();
    auto& registry = ObjectPoolManager::Get();
    EXPECT_EQ(registry.FindPool(ObjectPoolName::GO_COIN_POOL)->WaitingCount(), 11u);
    EXPECT_EQ(registry.FindPool(ObjectPoolName::COM_STAGE_REWARD_ENTER_POOL)->WaitingCount(), 2u);

    EXPECT_FALSE(pools.GetObjectFromPool("none", true));
    EXPECT_EQ(pools.HandedOut("none"), 0u) << "nothing found is not remembered";
    engine::Object* a = pools.GetObjectFromPool(ObjectPoolName::GO_COIN_POOL, true);
    engine::Object* b = pools.GetObjectFromPool(ObjectPoolName::GO_COIN_POOL, true);
    ASSERT_TRUE(a && b);
    pools.ReturnObjectToPool(a);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(pools.HandedOut(ObjectPoolName::GO_COIN_POOL), 1u);
    // Only b is still out here, since a went back by hand. The final use count of 0 shows that a
    // was not returned a second time, which would have taken the count to -1.
    pools.ReturnAllObjectToPool();
    EXPECT_FALSE(b->ActiveSelf());
    EXPECT_EQ(pools.HandedOut(ObjectPoolName::GO_COIN_POOL), 0u);
    EXPECT_EQ(registry.FindPool(ObjectPoolName::GO_COIN_POOL)->ObjectsInUse(), 0);
}

// A duration of 2 s plus one second gives a life of 3 s: the effect is still there at 2.9 s and
// gone at 3.1 s. The looping effect stays although its last argument is true, and the third stays
// because that argument is false.
TEST_F(PoolTest, AnEffectIsSortedPlacedAndGoneItsDurationPlusASecondLaterUnlessItLoops) {
    auto* parent = MakeCanvas("Canvas");
    auto& particles = ParticleManager::Instance();
    engine::Object* once = particles.PlayParticle("fx_once", parent, {10, 20, 0}, 2, 10000, true);
    engine::Object* loop = particles.PlayParticle("fx_loop", parent, {}, 1, 10000, true);
    engine::Object* kept = particles.PlayParticle("fx_once", parent, {}, 1, 5, false);
    ASSERT_TRUE(once && loop && kept);
    EXPECT_EQ(once->Parent(), parent);
    EXPECT_EQ(once->Transform().localScale, (engine::Vector3{2, 2, 2}));
    EXPECT_EQ(once->Find("Sparks")->GetComponent<engine::ParticleSystem>()->sortingOrder, 10000);
    // Handles turn false once their object is destroyed, so they can be tested after the steps,
    // when the raw pointer to the first effect would dangle.
    engine::Handle<engine::Object> o(once), l(loop), k(kept);
    Step(2.9);
    EXPECT_TRUE(o);
    Step(0.2);
    EXPECT_FALSE(o);
    EXPECT_TRUE(l);
    EXPECT_TRUE(k);
}

TEST_F(PoolTest, AnEffectWithoutParticleSystemIsKeptAndLogged) {
    LogLines log;
    engine::Object* obj = ParticleManager::Instance().PlayParticle("fx_none", nullptr, {}, 1, 1, true);
    ASSERT_TRUE(obj);
    engine::Handle<engine::Object> h(obj);
    // Five seconds is well past the 3 s after which fx_once would have gone, so the object is kept
    // for good rather than just removed later.
    Step(5);
    EXPECT_TRUE(h);
    EXPECT_TRUE(log.Has("fx_none has no particle system"));
    // This overload takes the extra time itself: 2 s of duration plus 0.5 s gives 2.5 s, so the
    // effect is alive at 2.4 s and gone at 2.6 s. With the other overload's full second it would
    // last 3 s.
    engine::RectTransform* rt = ParticleManager::Instance().PlayParticle("fx_once", true, 0.5f, 3);
    ASSERT_TRUE(rt);
    engine::Handle<engine::Object> timed(rt->GetObject());
    Step(2.4);
    EXPECT_TRUE(timed);
    Step(0.2);
    EXPECT_FALSE(timed);
    EXPECT_FALSE(ParticleManager::Instance().PlayParticle("no_such_effect", nullptr, {}, 1, 1, true));
}

// The systems sit on the root and on its child, so both levels must be reached. The mask flag is
// checked as off after the first call, before the second call turns it on for both.
TEST_F(PoolTest, ChangeSortingOrderReachesEverySystemAndMasksOnlyWhenAsked) {
    auto* root = World().CreateObject("Fx");
    auto* a = root->AddComponent<engine::ParticleSystem>();
    auto* b = World().CreateObject("Child", root)->AddComponent<engine::ParticleSystem>();
    ParticleManager::ChangeSortingOrder(root, 7, false);
    EXPECT_EQ(a->sortingOrder, 7);
    EXPECT_EQ(b->sortingOrder, 7);
    EXPECT_FALSE(b->showInsideMaskOnly);
    ParticleManager::ChangeSortingOrder(root, 8, true);
    EXPECT_TRUE(a->showInsideMaskOnly && b->showInsideMaskOnly);
}
