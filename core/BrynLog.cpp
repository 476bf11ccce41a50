/*
 * Builds a prefixed line, fills in its arguments and hands it to the engine logger. A bad format
 * yields a diagnostic line instead of an exception.
 */
#include "core/BrynLog.h"

std::string BrynLog::BuildLine(std::string_view tag, std::string_view className, std::string_view message,
                               const std::vector<engine::FormatArg>& args) {
    std::string line = "[Bryn-Vantor] ";
    if (!tag.empty()) line += "[" + std::string(tag) + "] ";
    if (!className.empty()) line += "[" + std::string(className) + "] ";
    line += message;
    try {
        // The prefix is formatted along with the message, so braces in a tag count too. Tag "AD",
        // no class, message "n={0}" and argument 5 give "[Bryn-Vantor] [AD] n=5".
        return engine::FormatComposite(line, args);
    } catch (const engine::FormatError&) {
        std::string joined;
        for (std::size_t i = 0; i < args.size(); ++i) {
            if (i) joined += ",";
            joined += args[i].ToString();
        }
        return "Format exception while logging message { " + line + " } with arguments { " + joined + " }";
    }
}

void BrynLog::Write(engine::LogType type, std::string_view tag, std::string_view className,
                    std::string_view message, std::vector<engine::FormatArg> args) {
    // Checked first to skip formatting when logging is off.
    if (!engine::Logger::Enabled()) return;
    engine::Logger::Write(type, BuildLine(tag, className, message, args));
}
