// Log: the framework's logger (`ko.log`). Each record is printed as one console output framed by rules
// of hyphens and carries the level name, the caller's source position, the tag in square brackets and
// the message. A threshold (default DEBUG) lets through every record whose level number is at most it.
// One instance per load of the framework; frame-loop thread only. Never fails: an absent tag prints
// "nil". The sink can be replaced (tests capture records through it). Callers never pass secrets.
#pragma once

#include <functional>
#include <source_location>
#include <string>
#include <string_view>

class Log {
public:
    static constexpr const char* TAG = "Log";

    enum Level { ERROR = 1, WARN = 2, INFO = 3, DEBUG = 4 };

    using Sink = std::function<void(const std::string&)>;

    Log();

    void d(std::string_view msg, const char* tag,
           std::source_location where = std::source_location::current());
    void i(std::string_view msg, const char* tag,
           std::source_location where = std::source_location::current());
    void w(std::string_view msg, const char* tag,
           std::source_location where = std::source_location::current());
    void e(std::string_view msg, const char* tag,
           std::source_location where = std::source_location::current());

    void setLogLvl(int level) { threshold_ = level; }
    int logLvl() const { return threshold_; }

    // Replaces where printed records go (stdout by default); an empty sink restores stdout.
    void setSink(Sink sink);

    static const char* levelName(int level);
    // The current stack, one frame a line (for error reports and mismatch records).
    static std::string stackTrace();
    // The caller text of a source position: the file relative to the project root and the line.
    static std::string callerText(const std::source_location& where);
    // The whole printed text of one record.
    static std::string format(int level, std::string_view caller, std::string_view msg, const char* tag);

private:
    void write(int level, std::string_view msg, const char* tag, const std::source_location& where);

    int threshold_ = DEBUG;
    Sink sink_;
};

// The global log functions every module uses; the tag is normally the calling class's TAG.
void logd(std::string_view msg, const char* tag = nullptr,
          std::source_location where = std::source_location::current());
void logi(std::string_view msg, const char* tag = nullptr,
          std::source_location where = std::source_location::current());
void logw(std::string_view msg, const char* tag = nullptr,
          std::source_location where = std::source_location::current());
void loge(std::string_view msg, const char* tag = nullptr,
          std::source_location where = std::source_location::current());
