// LockDesk: the desk lock dialog, a node holding the layout `CustomizeLockDeskJson` anchored at its
// centre: the locking form takes a password (at most 6 characters, masked as typed), the unlocking form
// shows the current one only by its length (one mask character per character) and confirms the removal
// of the lock. Its confirm raises NET_LOCK_CUSTOMIZE_DESK {password} when locking (an empty password
// only toasts customize_desk_lock_invalidate and the dialog stays), an empty payload when unlocking,
// and closes the dialog; the close button, a tap on the background and the back key close it without
// sending anything. Closing scales it to 0 while it fades out in 0.15 s, then removes it. Nothing in
// the system makes the dialog or handles the event. The password is never logged. Frame-loop thread only.
#pragma once

#include "engine/core/Node.h"

#include <memory>
#include <string>

namespace eng::ui {
class Text;
class TextField;
class Widget;
} // namespace eng::ui

namespace table {

class IButton;

class LockDesk : public eng::Node {
public:
    static constexpr const char* TAG = "LockDesk";
    static constexpr int MAX_PASSWORD = 6;
    static constexpr float FONT_SIZE = 40;
    static constexpr float CLOSE_TIME = 0.15f;
    static constexpr const char* MASK = "*";

    struct Options {
        bool lock = false;
        std::string password;
    };

    static std::shared_ptr<LockDesk> create(const Options& options);
    ~LockDesk() override;

    void close();
    void sure();

    bool isLocking() const { return lock_; }
    std::shared_ptr<eng::ui::Widget> gui() const { return gui_; }
    std::shared_ptr<eng::ui::TextField> editName() const { return editName_; }
    std::shared_ptr<eng::ui::Text> passwordLabel() const { return passwordLabel_; }

private:
    void build();

    bool lock_ = false;
    std::string password_;
    bool closing_ = false;
    std::shared_ptr<eng::ui::Widget> gui_;
    std::shared_ptr<eng::ui::TextField> editName_;
    std::shared_ptr<eng::ui::Text> passwordLabel_;
    std::shared_ptr<IButton> btn_close, btn_ok;
};

} // namespace table
