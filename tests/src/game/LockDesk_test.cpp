// The desk lock dialog in both forms: typed into, confirmed, closed by its button, its background and
// the back key, with injected taps; the password shown only by its length and never logged.
#include "ControlsFixture.h"

#include "modules/game/components/LockDesk.h"

#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"

using table::LockDesk;

namespace {

class LockDeskTest : public ControlsFixture {
protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        listen(ET::NET_LOCK_CUSTOMIZE_DESK);
        listen(ET::GLOBAL_TOAST);
    }
    // The caller keeps a shared pointer, so a test can still ask a closed dialog for its parent; a
    // null parent is how the tests tell that it has gone.
    std::shared_ptr<LockDesk> open(bool lock, const std::string& password = {}) {
        auto dialog = LockDesk::create({lock, password});
        const auto win = director().getWinSize();
        dialog->setPosition(win.width / 2, win.height / 2);
        view->addChild(dialog);
        return dialog;
    }
    std::shared_ptr<eng::Node> part(const std::shared_ptr<LockDesk>& d, const char* name) {
        return eng::ui::Widget::seekByName(d->gui(), name);
    }
};

TEST_F(LockDeskTest, LockingNeedsAPasswordOfAtMostSixCharacters) {
    auto dialog = open(true);
    ASSERT_NE(dialog->editName(), nullptr);
    ASSERT_TRUE(tap(part(dialog, "btn_ok")));
    EXPECT_EQ(count(ET::NET_LOCK_CUSTOMIZE_DESK), 0);
    // Confirming an empty field gives one toast and no lock event.
    EXPECT_EQ(heardTables(ET::GLOBAL_TOAST),
              (std::vector<nlohmann::json>{{{"txt", GameTxt::text("customize_desk_lock_invalidate")}}}));
    // Waiting 0.3 s, twice the 0.15 s shrink, means a dialog that had started to close would be
    // gone by now.
    run(0.3);
    EXPECT_NE(dialog->getParent(), nullptr) << "the dialog stays";

    ASSERT_TRUE(tap(dialog->editName())) << "the field takes the keyboard like a finger on it";
    ASSERT_TRUE(dialog->editName()->isAttachedWithIME());
    // Seven characters arrive in one insert; the first six are kept and the rest is dropped, not
    // the whole text.
    dialog->editName()->insertText("secret7");
    EXPECT_EQ(dialog->editName()->getString(), "secret") << "a seventh character cannot be typed";
    EXPECT_EQ(dialog->editName()->getDisplayedString(), "******");
    ASSERT_TRUE(tap(part(dialog, "btn_ok")));
    EXPECT_EQ(heardTables(ET::NET_LOCK_CUSTOMIZE_DESK),
              (std::vector<nlohmann::json>{{{"password", "secret"}}}));
    run(0.2);
    EXPECT_EQ(dialog->getParent(), nullptr) << "closed after its 0.15 s shrink";
    EXPECT_EQ(loggedWith("secret"), 0) << "the password is never logged";
}

TEST_F(LockDeskTest, UnlockingShowsOnlyThePasswordsLengthAndSendsNoPassword) {
    // Two Chinese characters and two letters take eight bytes in UTF-8, so the four stars expected
    // below show that characters are counted, not bytes.
    auto dialog = open(false, "口令ab");
    EXPECT_EQ(dialog->editName(), nullptr);
    ASSERT_NE(dialog->passwordLabel(), nullptr);
    EXPECT_EQ(dialog->passwordLabel()->getString(), "****");
    ASSERT_TRUE(tap(part(dialog, "btn_ok")));
    // The event carries an empty object, without even a password key; that is what sets unlocking
    // apart from locking for whoever hears it.
    EXPECT_EQ(heardTables(ET::NET_LOCK_CUSTOMIZE_DESK),
              (std::vector<nlohmann::json>{nlohmann::json::object()}));
    run(0.2);
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_EQ(loggedWith("口令"), 0);
}

TEST_F(LockDeskTest, TheCloseButtonTheBackgroundAndTheBackKeyCloseWithoutSending) {
    auto dialog = open(true);
    // This tap comes first because the same dialog must still be open for the background tap that
    // follows.
    ASSERT_TRUE(tap(part(dialog, "img_editbox")));
    run(0.2);
    EXPECT_NE(dialog->getParent(), nullptr) << "a tap on the dialog itself does not close it";
    // The dialog is centred in the window, so a point this near the corner falls on the background
    // around it.
    ASSERT_TRUE(director().injectTap({20, 20}));
    run(0.2);
    EXPECT_EQ(dialog->getParent(), nullptr);

    // The close button is tried on the unlocking form, the other two ways on the locking form.
    auto second = open(false, "x");
    ASSERT_TRUE(tap(part(second, "btn_close")));
    run(0.2);
    EXPECT_EQ(second->getParent(), nullptr);

    auto third = open(true);
    director().injectBackKey();
    run(0.2);
    EXPECT_EQ(third->getParent(), nullptr);
    // The count runs over the whole test, so this one check covers all three dialogs.
    EXPECT_EQ(count(ET::NET_LOCK_CUSTOMIZE_DESK), 0);
}

} // namespace
