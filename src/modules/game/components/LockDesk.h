// LockDesk: the desk lock dialog: the locking form takes a password, the unlocking form confirms the
// removal of the lock. Its confirm raises NET_LOCK_CUSTOMIZE_DESK {password} when locking, an empty
// payload when unlocking; nothing in the system makes the dialog or handles the event. The password is
// shown only by its length and never logged. It registers no push events and never writes the model itself.
// Frame-loop thread only.
#pragma once

#include "engine/core/Node.h"

#include <memory>
#include <string>

namespace table {

class LockDesk : public eng::Node {
public:
    static constexpr const char* TAG = "LockDesk";

    struct Options {
        bool lock = false;
        std::string password;
    };

    static std::shared_ptr<LockDesk> create(const Options& options);

    void close();
    void sure();

private:
    bool lock_ = false;
    std::string password_;
};

} // namespace table
