// The one log call of the engine. Every line also reaches the trace sink
// (the headless runner prints it; the desktop writes it to its log file).
#pragma once

#include <functional>
#include <string>

namespace engine {

// printf-style; the text is written verbatim as one log line.
void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void logText(const std::string& text);
// A line that tells of a fault the user may want to see (a broken asset, a
// drawing that could not be saved): logged as any other, and also handed to
// the error sink, which a desktop shows on its terminal.
void logError(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// A trace record: KIND and its DETAILS, stamped with the director's clock.
void trace(const std::string& kind, const std::string& details);

using TraceSink = std::function<void(double seconds, const std::string& kind, const std::string& details)>;
void setTraceSink(TraceSink sink);
// Where plain log lines go besides the trace (platform log); may be empty.
using LogSink = std::function<void(const std::string& line)>;
void setLogSink(LogSink sink);
void setErrorSink(LogSink sink);

std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace engine
