// online/FeedbackManager.h: turns a feedback into one signed JSON body for the feedback endpoint, and passes
// screenshot uploads on to the file service. Every callback runs on the main thread.
#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/BrynSingleton.h"
#include "online/FeedbackData.h"

class FeedbackManager : public BrynSingleton<FeedbackManager> {
public:
    // The lifetime statistics record of the user statistics by field name ("last_open_time",
    // "continuous_login_days", "max_lv", "currency_count", ...); a field it lacks counts as 0.
    static nlohmann::ordered_json StatisticsRecord();

    // (true, token) when both the token and its expiry came back non-empty; else (false, "").
    void RequestToken(std::function<void(bool success, const std::string& token)> callback);
    // (true, address) after a stored upload; (false, "") for an empty path, a missing file or a failure.
    void GetAttachUrl(const std::string& token, const std::string& path,
                      std::function<void(bool success, const std::string& url)> callback);
    void Upload(const std::string& token, const std::string& path,
                std::function<void(bool success, const std::string& url)> callback);
    // Posts the record with the screenshot addresses and the extra facts (the statistics' five when none
    // are given); `callback` gets the post's success.
    void SendFeedbackRequest(FeedbackData record,
                             std::optional<std::vector<std::string>> addresses = std::nullopt,
                             std::optional<nlohmann::ordered_json> facts = std::nullopt,
                             std::function<void(bool)> callback = nullptr);

    // The facts every feedback carries by default: four statistics and the version updated from.
    static nlohmann::ordered_json DefaultFacts();
};
