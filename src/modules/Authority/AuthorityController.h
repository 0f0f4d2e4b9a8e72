// AuthorityController: the buy-in authorization prompts on the table view. The table view makes one
// anew (create) at each own entry on desks whose buy-ins need the owner's approval, and after every
// desk-settings push, with itself as the node of the prompts. It has no view: it puts the banner of a
// waiting buy-in (DialogAuthority, at the view's AUTHORITY_ZORDER) and the refusal image (at
// AUTHORITY_REFUSE_ORDER, AUTHORITY_REFUSE_HEIGHT on the design screen) on that node.
//
// Events, registered by its construction and replacing those of the controller before it:
//   SHOW_AUTHORITY_REQUEST_DIALOG {timer}: a new banner, replacing the one on screen
//   HIDE_AUTHORITY_REQUEST_DIALOG: removes the banner, if there is one
//   SHOW_AUTHORITY_REFUSE_DIALOG: the refusal image grows in 0.2 s, stays 2 s, fades in 0.2 s and goes;
//       ignored while one is up or once the view is gone
//   HIDE_AUTHORITY_REFUSE_DIALOG: removes the refusal image, if one is up
// A controller made anew takes over the banner and the refusal image that its predecessor left on
// the same view, so the events still reach them. It holds the view, the banner and the image weakly:
// a handler never touches a node that left the screen, and does nothing once the view is gone. The
// newest controller made stays alive (and registered) until the next one is made, also when the view
// drops it; it is never torn down. Frame-loop thread only.
#pragma once

#include "engine/core/Node.h"
#include "framework/vc/Controller.h"
#include "framework/vc/ViewHandle.h"

#include <memory>

class DialogAuthority;

class AuthorityController : public Controller {
public:
    static constexpr const char* TAG = "AuthorityController";
    static constexpr const char* REFUSE_NAME = "imgAuthorityRefuse";
    static constexpr float REFUSE_GROW = 0.2f;
    static constexpr float REFUSE_HOLD = 2.f;
    static constexpr float REFUSE_FADE = 0.2f;

    // Makes the controller for a view (registering its events) and keeps it as the newest one.
    static std::shared_ptr<AuthorityController> create(const std::shared_ptr<eng::Node>& node);

    explicit AuthorityController(const std::shared_ptr<eng::Node>& node);

    void initGlobalEvent() override;
    const char* tag() const override { return TAG; }

    void showRequestDialog(int timer);
    void hideRequestDialog();
    void showRefuseDialog();
    void hideRefuseDialog();
    // A banner's count ran out: it leaves the screen, and this controller forgets it.
    void bannerExpired(DialogAuthority& banner);

    // The view while it is alive and in the scene, else nothing.
    std::shared_ptr<eng::Node> node() const { return node_.lock(); }
    // The banner and the refusal image on screen, or nothing.
    std::shared_ptr<DialogAuthority> requestDialog() const;
    std::shared_ptr<eng::Node> refuseImage() const;

private:
    // The banner and image a predecessor left on the view.
    void takeOver();

    ViewHandle<eng::Node> node_;
    eng::Size winSize_;
    std::weak_ptr<DialogAuthority> requstDialog_;
    std::weak_ptr<eng::Node> imgAuthorityRefuse_;
};
