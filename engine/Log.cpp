/*
 * Formats printf-style messages and hands them to replaceable sinks. log() and logError() both end
 * in logText(), which feeds the log sink and then a "log" trace record; logError() calls the error
 * sink first. An empty sink is skipped, so a message goes nowhere until one is set.
 */
#include "engine/Log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "engine/Director.h"

namespace engine {

namespace {
// A function-local static is built on first use, so even a call made during static initialisation
// finds a constructed sink.
TraceSink& traceSink() {
    static TraceSink s;
    return s;
}
LogSink& logSink() {
    static LogSink s;
    return s;
}
LogSink& errorSink() {
    static LogSink s;
    return s;
}
std::string vformat(const char* fmt, va_list ap) {
    // The measuring pass uses up its va_list, so it gets a copy and ap stays fresh for the writing
    // pass.
    va_list copy;
    va_copy(copy, ap);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n <= 0) return {};
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), fmt, ap);
    return std::string(buf.data(), static_cast<size_t>(n));
}
}  // namespace

std::string format(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::string s = vformat(fmt, ap);
    va_end(ap);
    return s;
}

void log(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::string s = vformat(fmt, ap);
    va_end(ap);
    logText(s);
}

void logError(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::string s = vformat(fmt, ap);
    va_end(ap);
    if (errorSink()) errorSink()(s);
    logText(s);
}

void logText(const std::string& text) {
    if (logSink()) logSink()(text);
    trace("log", text);
}

void trace(const std::string& kind, const std::string& details) {
    if (traceSink()) traceSink()(Director::getInstance()->getClock(), kind, details);
}

void setTraceSink(TraceSink sink) { traceSink() = std::move(sink); }
void setLogSink(LogSink sink) { logSink() = std::move(sink); }
void setErrorSink(LogSink sink) { errorSink() = std::move(sink); }

}  // namespace engine
