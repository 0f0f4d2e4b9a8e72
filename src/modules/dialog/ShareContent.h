// ShareContent: the share card, a picture of the desk's invitation drawn off screen and saved as
// "sharecontent.jpg" in the writable directory (layout GameRes.jsonShareContent, node pan_bg, drawn
// at half its size): the desk's name, its duration, the room's blinds, the invite code, the player's
// own head and the host's QR image of the invite code. A plain object: the layout is held, never in
// a scene, from construction until remove(). The head is the own portrait from the image cache
// when it is there (prefetchHead asks for it when the sheet or the invite panel opens), else the
// default head of the own sex: a card never waits on the network.
//
// share(channel, then) is the whole share of a channel (the sheet's and the invite panel's buttons):
// 0.1 s later, in one step, the host is asked for the QR image of the desk's invite code; when a path
// comes back a card is made, rendered with it and let go, and 0.1 s after that its file goes to the
// host's shareOxa with the channel; `then` runs at the end of the first step in every case. A desk
// without an invite code asks for no QR image and shares nothing. Both steps are delayed calls of
// the global layer, so they finish when whoever asked is gone; each call is a share of its own.
// Frame-loop thread only.
#pragma once

#include "engine/core/Node.h"

#include <functional>
#include <optional>
#include <string>

// The `type` of the host's shareOxa.
enum class ShareChannel : int { WeChat = 1, Host = 2, QQ = 3, Weibo = 4, Facebook = 5 };

class ShareContent {
public:
    static constexpr const char* TAG = "ShareContent";
    static constexpr const char* FILE_NAME = "sharecontent.jpg";
    static constexpr const char* NO_INVITE_CODE = "XXYYZZ";
    static constexpr float STEP_DELAY = 0.1f;
    static constexpr float HEAD_WIDTH = 105;
    static constexpr float DRAW_SCALE = 0.5f;

    ShareContent();
    // Shows the QR image when one is given, draws the card into `fileName` below the writable
    // directory and returns its full path ("" when it could not be drawn or written).
    std::string render(const std::string& fileName, const std::optional<std::string>& qrImage);
    void remove();

    // The held layout (for tests): nothing after remove().
    const std::shared_ptr<eng::Node>& layout() const { return layout_; }

    static void share(ShareChannel channel, std::function<void()> then = {});
    // Starts fetching the own portrait into the image cache (nothing when it is there already).
    static void prefetchHead();

private:
    void fill();
    std::shared_ptr<eng::Node> layout_;
    std::shared_ptr<eng::Node> card_;
};
