// NoticeGuards: the two guards of the phones' bridges on the notices to the host app. A failure
// notice is sent 1 s after it is accepted, and one raised while another waits is dropped; an exit
// notice opens a 0.2 s window in which a further exit notice is dropped. Both are one-shot timers of
// the engine's scheduler owned by this object, so they fire with every view gone and die with it.
// Frame-loop thread.
#pragma once

#include <functional>

class NoticeGuards {
public:
    static constexpr const char* TAG = "NoticeGuards";
    static constexpr float ERROR_DELAY = 1.0f;
    static constexpr float EXIT_GUARD = 0.2f;

    NoticeGuards() = default;
    ~NoticeGuards();
    NoticeGuards(const NoticeGuards&) = delete;
    NoticeGuards& operator=(const NoticeGuards&) = delete;

    // False (nothing scheduled) while a notice waits; else `send` runs ERROR_DELAY later.
    bool acceptError(std::function<void()> send);
    // False within EXIT_GUARD of the last accepted exit notice.
    bool acceptExit();

private:
    bool errorPending_ = false;
    bool exitGuard_ = false;
};
