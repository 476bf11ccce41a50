/*
 * Fills a feedback record from moved-in texts, leaving the screenshot addresses empty for the
 * sender to set.
 */
#include "online/FeedbackData.h"

FeedbackData::FeedbackData(FeedbackEntry entry, std::string content)
    : entry(entry), contentStr(std::move(content)) {}

FeedbackData::FeedbackData(FeedbackEntry entry, std::string content, std::string email,
                           std::vector<std::string> options, const nlohmann::ordered_json& facts)
    : entry(entry),
      optionList(std::move(options)),
      emailStr(std::move(email)),
      contentStr(std::move(content)) {
    // Null or any other non-object adds nothing, and otherInfo stays an empty object.
    if (facts.is_object())
        for (const auto& [key, value] : facts.items()) otherInfo[key] = value;
}
