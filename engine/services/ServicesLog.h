// ServicesLog: the services component's log lines (stderr, one line each, "[services][TAG] message").
// Safe from any thread: a line is written with one call, so lines of two threads never interleave.
// Callers never pass secrets (a URL's query, a stored value): they log names and outcomes only.
#pragma once

#include <string>

namespace eng {

void servicesLog(const char* tag, const std::string& message);

} // namespace eng
