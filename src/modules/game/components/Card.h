// Card: the one playing-card widget: the hole cards of every seat, the community cards and every panel
// that shows cards. Object and node are one. It decodes a card value (res/config/CardValue.h) into the
// image "poker_<suit letter><rank>" of the resource table, or shows the back (`res002`) for -1, no
// value or a value without an image; it turns face up with a frame flip or a 3D flip, dims and lights
// (lighting is one-way for the card's life), and can take touches through one swallowing listener.
// Two forms, chosen at creation: an engine sprite (default; the animated flips, setNormal, touches) or
// a UI image view (Method::ImageView; redrawn with refreshCardValue, touchable as a widget). A card
// made without a value shows the back and gives the card size, the slot pitch of the community row.
// Untrusted values (below -1, past 55, beyond an int) draw the back and log one line.
// Timed effects run as actions on the card itself and die with it: a callback given to a flip runs at
// most once, never after the card is gone. Asked to turn to a value without an image, it shows the back
// and requests a full resynchronisation (refreshConnect: APPLICATION_ACTIONS_EVENT {type "show"}
// 0.03 s later on the global layer, so the request outlives the card). Reads no model. Frame-loop
// thread only.
#pragma once

#include "engine/render/Sprite.h"
#include "res/config/CardValue.h"

#include <functional>
#include <memory>
#include <optional>

namespace eng {
class Action;
class EventListenerTouchOneByOne;
namespace ui {
class ImageView;
}
} // namespace eng

namespace table {

class Card : public eng::Sprite {
public:
    static constexpr const char* TAG = "Card";
    static constexpr float REVERSE_TIME = 0.15f; // the half-turn of the 3D flip
    static constexpr float FRAME_TIME = 0.06f;   // one frame of the frame flip
    static constexpr int FLIP_CHILD_Z = 5;
    static constexpr eng::Color3B DARK_COLOR{75, 75, 75};
    static constexpr eng::Color3B GREY_COLOR{195, 195,
                                             195}; // the rest of the board shown after a player paid for it

    enum class Method { Sprite, ImageView };
    struct Options {
        std::optional<int> value; // none: the back
        Method method = Method::Sprite;
    };
    // Touch callbacks get the card and the touch point in the card's parent space.
    using Began = std::function<bool(Card&, const eng::Vec2&)>;
    using Moved = std::function<void(Card&, const eng::Vec2&)>;
    using Ended = std::function<void(Card&, const eng::Vec2&)>;
    using Cancelled = std::function<void(Card&)>;

    static std::shared_ptr<Card> create();
    static std::shared_ptr<Card> create(const Options& options);

    int getValue() const { return value; }
    // Image-view form: shows the face of that value (the back without an image); `value` stays.
    void refreshCardValue(std::optional<int> shown);
    // Frame flip (seven frames of 0.06 s) to the face of the value, then `cb`; `extra` runs beside it.
    void reverseSelf(std::function<void()> cb, std::optional<int> to,
                     std::shared_ptr<eng::Action> extra = nullptr);
    // The same flip with the show-card frame set.
    void reverseSelfForShowCard(std::function<void()> cb, std::optional<int> to,
                                std::shared_ptr<eng::Action> extra = nullptr);
    // Face up at once: stores the value when given, then shows the image of the stored value.
    void reverseSelfNoAction(std::optional<int> to);
    // 3D flip about the vertical axis (2 x REVERSE_TIME); `cb` 0.5 s after the start; with `grey` the
    // card ends tinted (195,195,195).
    void reverseSelfShare(std::function<void()> cb, std::optional<int> to,
                          std::shared_ptr<eng::Action> extra = nullptr, bool grey = false);
    // 1.1 s later: that scale, rotation 0 and, with a value, reverseSelfNoAction.
    void setNormal(float scale, std::optional<int> to);
    // Colour (75,75,75) unless lit before.
    void dark();
    // Colour (255,255,255); from now on `dark` has no effect.
    void light();

    // One swallowing listener; a touch is claimed when it begins inside the card's bounding box and
    // `began` (when given) accepts it. `tag` tells the own seat's two cards apart.
    void addTouchListener(Ended ended, Began began = {}, Moved moved = {}, Cancelled cancelled = {},
                          int tag = 0);
    // Replaces each callback that is given; an absent one stays.
    void setListener(Ended ended, Began began = {}, Moved moved = {}, Cancelled cancelled = {});
    // Clears each callback whose flag is set.
    void removeListener(bool ended, bool began, bool moved, bool cancelled);
    void setListenerEnabled(bool on);
    void setListenerSwallowEnabled(bool on);
    int touchTag() const { return tag_; }
    // Requests the full desk resynchronisation 0.03 s later (outlives the card).
    void refreshConnect();
    // The image path of a value's face; nothing for a value without an image (logged when the value
    // is not a face-down -1).
    static std::optional<std::string> faceImage(std::optional<int> value);
    static std::string backImage();
    // The image-view form's widget (the card's only child), for widget touch events; null otherwise.
    const std::shared_ptr<eng::ui::ImageView>& getImageView() const { return imageView_; }

    int value = CardValue::kFaceDown;
    bool isLighted = false;
    float reverse_time = 0;

private:
    // --- drawing and flips ---
    // Shows the face of the value, or the back; true when it had a face.
    bool showImage(std::optional<int> shown);
    void showPath(const std::string& image);
    void frameFlip(const char* framePrefix, std::function<void()> cb, std::optional<int> to,
                   std::shared_ptr<eng::Action> extra);
    void runExtra(const std::shared_ptr<eng::Action>& extra);
    void removeFlipChildren();
    Method method_ = Method::Sprite;
    std::shared_ptr<eng::ui::ImageView> imageView_;
    std::shared_ptr<eng::Sprite> m_pCardFront, m_pCardBack;

    // --- touches ---
    void ensureListener();
    Ended clickedCall;
    Began beganCall;
    Moved movedCall;
    Cancelled cancelledCall;
    int tag_ = 0;
    std::shared_ptr<eng::EventListenerTouchOneByOne> listener;
};

} // namespace table
