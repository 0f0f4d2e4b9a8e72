/*
 * Passes each line to a single static sink when one is installed, and otherwise formats it with
 * its tag for stderr.
 */
#include "engine/ui/UiLog.h"

#include <cstdio>

namespace eng::ui {

namespace {
UiLogSink& sink() {
    static UiLogSink s;
    return s;
}
} // namespace

void uiLog(const char* tag, const std::string& message) {
    if (sink()) {
        sink()(tag, message);
        return;
    }
    std::fprintf(stderr, "[ui][%s] %s\n", tag, message.c_str());
}

UiLogSink setUiLogSink(UiLogSink s) {
    UiLogSink old = std::move(sink());
    sink() = std::move(s);
    return old;
}

} // namespace eng::ui
