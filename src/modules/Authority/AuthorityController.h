// AuthorityController: the buy-in authorization controller. The table view makes one anew at each
// own entry on desks whose buy-ins need the owner's approval, and after every desk-settings push
// (through the room owner's controller), with the table view as the node of its banner (the view's
// AUTHORITY_ZORDER) and refusal image (AUTHORITY_REFUSE_ORDER, AUTHORITY_REFUSE_HEIGHT). It has no view
// and is never torn down; a newer controller takes the events over from an older one. It registers,
// for its whole life, SHOW_AUTHORITY_REQUEST_DIALOG, HIDE_AUTHORITY_REQUEST_DIALOG,
// SHOW_AUTHORITY_REFUSE_DIALOG and HIDE_AUTHORITY_REFUSE_DIALOG. This version has no prompts yet: it
// logs each event it hears. It holds its node through a ViewHandle and does nothing once that view is gone.
// Frame-loop thread only.
#pragma once

#include "engine/core/Node.h"
#include "framework/vc/Controller.h"
#include "framework/vc/ViewHandle.h"

#include <memory>

class AuthorityController : public Controller {
public:
    static constexpr const char* TAG = "AuthorityController";

    explicit AuthorityController(const std::shared_ptr<eng::Node>& node) : node_(node) {}

    void initGlobalEvent() override;
    const char* tag() const override { return TAG; }

    // The view while it is alive and in the scene, else nothing.
    std::shared_ptr<eng::Node> node() const { return node_.lock(); }

private:
    ViewHandle<eng::Node> node_;
};
