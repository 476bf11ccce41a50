#include "core/Util.h"

#include "core/BrynLog.h"
#include "engine/core/World.h"

CancellationTokenSource Util::Delay(float second, std::function<void()> callback) {
    CancellationTokenSource source;
    const float product = second * 1000.0f;
    const int ms = product > 0 ? static_cast<int>(product) : 0;
    auto token = source.Token();
    auto schedule = [ms, token, callback = std::move(callback)]() mutable {
        engine::World::Current().GetScheduler().Delay(
            ms / 1000.0, engine::TimeKind::Unscaled,
            [token, callback = std::move(callback)] {
                if (token->load()) return;
                try {
                    callback();
                } catch (const std::exception& e) {
                    BrynLog::StaticLogError("Util", "delayed callback failed: {0}", std::string(e.what()));
                }
            },
            {});
    };
    // Off the main thread the timer is set up through the main-thread queue, so the callback still runs there.
    if (engine::World::Current().IsMainThread())
        schedule();
    else
        engine::World::Current().Post(std::move(schedule));
    return source;
}
