// GlobalController: the overlay controller, constructed second by the module registry and shown at
// start-up; its view lies on the root layer Global. This is its least form: an empty overlay view and
// no events; toasts, waits and background handling are added by the overlay's own module.
// Frame-loop thread only.
#pragma once

#include "framework/vc/Controller.h"

class GlobalController : public Controller {
public:
    static constexpr const char* TAG = "GlobalController";

    void initGlobalEvent() override;
    void initModuleEvent() override {}
    void removeModuleEvent() override {}
    std::shared_ptr<View> initView(const Args& args) override;
    // Removes the overlay's own views (used when the account signed in elsewhere).
    virtual void removeExistView();

    const char* tag() const override { return TAG; }
};
