/*
 * Builds the query of a puzzle page and the body of a feedback message. FeedBackParam gathers the
 * player's answers, facts about the device and app, and the statistics record into one ordered
 * object. StatusText and LoginText flatten the statistics into "key:value" texts joined by ";",
 * where a missing value counts as zero so that the set of keys stays the same.
 */
#include "online/NetWorkParam.h"

#include <fmt/format.h>
#include <sys/utsname.h>

#include <cctype>
#include <cmath>
#include <fstream>

#include "ads/AdManager.h"
#include "ads/FirebaseService.h"
#include "core/LanguageService.h"
#include "core/PlatformUtil.h"
#include "core/StatusUtil.h"
#include "core/TimeTool.h"
#include "core/Util.h"
#include "online/NetInfoService.h"

NetworkUtil::ParamMap NetWorkParam::PuzzleParam(std::int64_t startIndex, std::int32_t count) {
    NetworkUtil::ParamMap param = NetworkUtil::ParamMap::object();
    param["start"] = startIndex;
    param["length"] = count;
    return param;
}

namespace {
// A statistics value as the texts show it: numbers and texts as they are, 0 for a missing field.
std::string StatText(const nlohmann::ordered_json& stats, const char* key) {
    auto it = stats.find(key);
    if (it == stats.end() || it->is_null()) return "0";
    // Texts are returned before dump(), which would put quotes around them; a number such as 12
    // comes out of dump() as "12".
    if (it->is_string()) return it->get<std::string>();
    return it->dump();
}

// A file that cannot be opened gives an empty line, and so does a line of blanks once its end is
// trimmed. DeviceModel relies on both to fall back to the architecture.
std::string ReadFirstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
    return line;
}

// The machine's model as its firmware names it, else its architecture.
std::string DeviceModel() {
    std::string model = ReadFirstLine("/sys/class/dmi/id/product_name");
    if (!model.empty()) return model;
    utsname u{};
    return uname(&u) == 0 ? std::string(u.machine) : std::string("Desktop");
}

std::string SystemDescription() {
    utsname u{};
    if (uname(&u) != 0) return "Linux";
    return std::string(u.sysname) + " " + u.release;
}

std::string NetworkType() {
    return NetworkUtil::InternetConnected() ? "WIFI" : "NoNet";
}
}  // namespace

std::string NetWorkParam::CutAtSlash(const std::string& description) {
    auto slash = description.find('/');
    return slash == std::string::npos ? description : description.substr(0, slash);
}

std::int64_t NetWorkParam::FeedbackTime() {
    double now = TimeTool::UnixNow();
    // The offset comes in minutes and is subtracted in seconds: with an offset of 120, the time
    // 1000000 becomes 1000000 - 7200 = 992800.
    auto offsetSeconds = static_cast<std::int64_t>(TimeTool::ToLocal(now).offsetMinutes) * 60;
    return static_cast<std::int64_t>(std::floor(now)) - offsetSeconds;
}

std::string NetWorkParam::StatusText(const nlohmann::ordered_json& stats, const std::string& userId) {
    std::string text;
    for (const char* key :
         {"max_lv", "normal_cpl", "hard_cpl", "expert_cpl", "frame_unlock", "background_unlock", "efx_unlock",
          "frame_ID", "background_ID", "efx_ID", "hint_use", "preview_use"})
        text += std::string(key) + ":" + StatText(stats, key) + ";";
    // Outside the loop because the text's key differs from the record's: "coins_left" is read from
    // "currency_count". The last pair of the text, "collection_get", ends without a ";".
    text += "coins_left:" + StatText(stats, "currency_count") + ";";
    text += "lt_currency_use:" + StatText(stats, "lt_currency_use") + ";";
    text += "userId:" + userId + ";";
    text += "collection_get:" + StatText(stats, "collection_get");
    return text;
}

std::string NetWorkParam::LoginText(const nlohmann::ordered_json& stats) {
    double lastOpen = 0;
    // A value that is missing or not a number leaves 0, so the text still carries a formatted
    // date.
    if (auto it = stats.find("last_open_time"); it != stats.end() && it->is_number())
        lastOpen = it->get<double>();
    return "last_open_time:" + TimeTool::ToLocal(lastOpen).ToString("G") + ";" +
           "continuous_login_days:" + StatText(stats, "continuous_login_days") + ";" +
           "max_continuous_login_days:" + StatText(stats, "max_continuous_login_days") + ";" +
           "lt_login_days:" + StatText(stats, "lt_login_days");
}

NetworkUtil::ParamMap NetWorkParam::FeedBackParam(const FeedbackData& record,
                                                  const nlohmann::ordered_json& stats) {
    using J = nlohmann::ordered_json;
    // An ordered_json object keeps its keys in the order they are first assigned, so moving a line
    // below changes the order in the body.
    J param = J::object();
    // A brace list of key and value pairs becomes an object in this JSON library; J::array makes
    // the list around it. Each of the two fields is thus a list of one entry.
    param["option"] = J::array({J{{"title", "1"}, {"answer", record.optionList}}});
    param["content"] = J::array({J{{"title", "1"}, {"answer", J::array({record.contentStr})}}});
    param["appversion"] = NetInfoService::AppVersion();
    param["installversion"] = StatusUtil::InstallVersion();
    param["device"] = DeviceModel();
    param["sysversion"] = CutAtSlash(SystemDescription());
    param["networktype"] = NetworkType();
    param["email"] = record.emailStr;
    param["uid"] = FirebaseService::Instance().UserPseudoId();
    std::string language = LanguageService::Instance().SwitchLanguage();
    // toupper is undefined for negative values, hence the step through unsigned char.
    for (auto& c : language) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    param["language"] = language;
    param["country"] = PlatformUtil::GetCurrentCountry();
    // Read once and used for both "time" and "signature". A second call could fall into the next
    // second, and the digest would no longer match the time sent beside it.
    std::int64_t time = FeedbackTime();
    param["time"] = time;
    param["package"] = NetInfoService::PackageName();
    // Sent as JSON text inside a string, not as a nested object.
    param["other_infor"] = record.otherInfo.dump();
    param["signature"] = Util::CalculateMD5Hash(std::to_string(time) + NetworkUtil::MD5Key());
    param["value"] = fmt::format("lt_ad_value:{}", AdManager::Instance().GetLtAdValue());
    param["status"] = StatusText(stats, NetInfoService::Instance().GetUserId());
    param["time_user"] = LoginText(stats);
    std::string url;
    // The separator stands only between addresses: "a" and "b" give "a;b", and no pictures give an
    // empty text.
    for (std::size_t i = 0; i < record.imgUrl.size(); ++i) url += (i ? ";" : "") + record.imgUrl[i];
    param["url"] = url;
    return param;
}
