// online/FeedbackData.h: one feedback on its way to the feedback endpoint, and where it comes from.
#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

enum class FeedbackEntry : std::int32_t { RateUs = 0, Feedback = 1 };

class FeedbackData {
public:
    FeedbackEntry entry = FeedbackEntry::Feedback;
    std::vector<std::string> optionList;  // always empty in this game
    std::vector<std::string> imgUrl;
    std::string emailStr;
    std::string contentStr;
    // Extra facts, sent as one JSON text.
    nlohmann::ordered_json otherInfo = nlohmann::ordered_json::object();

    // The rate popup's form: a text only.
    FeedbackData(FeedbackEntry entry, std::string content);
    // The feedback popup's form; `facts` (an object, or null for none) is copied into otherInfo.
    FeedbackData(FeedbackEntry entry, std::string content, std::string email,
                 std::vector<std::string> options, const nlohmann::ordered_json& facts);
};
