// RecordPager: the hand records panel's paging as pure state, apart from any drawing: the current
// page and the total (page 1 the desk's oldest hand), the page whose rows are on screen, the slider's
// range and knob, the page buttons' one-request gate, the still timer's bookkeeping, and the order of
// the answers. The panel (RecordInDesk) owns one, runs the timers and the requests, and asks it what
// to send and whether an answer is drawn. Frame-loop thread only.
//
// Requests carry a ticket; an answer is drawn under the page its request asked for, and one whose
// ticket is older than the latest request (of the slider or the buttons) is dropped, so the rows
// always show the last page asked for. A refused page-button answer leaves the current page at the
// page shown.
#pragma once

#include <optional>
#include <string>

class RecordPager {
public:
    static constexpr const char* TAG = "RecordPager";
    static constexpr double STILL_TIME = 0.3;  // a rest on one page while dragging fetches it
    static constexpr double PLACE_DELAY = 0.1; // the knob is placed this long after a change

    enum class Button { First, Previous, Next, Last };
    struct Fetch {
        int page = 0;
        int ticket = 0;
    };

    // `pages`: the desk's page count; `selected`: the page last chosen, used when it names a page.
    RecordPager(int pages, std::optional<int> selected);

    int current() const { return current_; }
    int total() const { return total_; }
    int shown() const { return shown_; }
    int lowest() const { return lowest_; }
    int highest() const { return total_; }
    int span() const { return total_ - lowest_; }
    // "current/total".
    std::string label() const;
    // The knob takes touches only over a span of at least one page.
    bool knobActive() const { return span() > 0; }
    int knobPage() const { return knobPage_; }
    // Where the knob stands on its track, 0 to 1 (the raw fraction, following the finger).
    double knobFraction() const { return knobFraction_; }

    // The page nearest to a track fraction: a fractional part above 0.50 rounds up (in hundredths,
    // rounded down first: 2.50 stays 2, 2.51 goes to 3).
    int snapPage(double fraction) const;
    double fractionOf(int page) const;

    // Slider gestures. `touchMoved` answers whether to start the still timer (the knob stayed on a
    // page not fetched yet and no timer is pending); `stillFired` the fetch when the finger is still
    // down on that page; `touchEnded` snaps the knob and always fetches the page under it.
    void touchBegan();
    bool touchMoved(double fraction);
    std::optional<Fetch> stillFired();
    Fetch touchEnded();
    bool stillPending() const { return stillPending_; }

    // A page button: the fetch to send, or nothing when the button is inert (one page or none, a
    // request pending, first/previous on page 1, next/last on the last page).
    std::optional<Fetch> press(Button button);
    bool buttonsBlocked() const { return buttonPending_; }

    // An answer to `fetch`: true when its rows are to be drawn (then that page is shown and current).
    // A refused answer draws nothing, frees the buttons and puts the current page back at the one
    // shown. `fromButton` tells the page buttons' answers apart.
    bool answered(const Fetch& fetch, bool ok, bool fromButton);

    // The first draw of the opening answer.
    void shownOpening() { shown_ = current_; }

    // The desk's page count grew (a new hand): true when the answer is to be drawn (the first page
    // of the desk); otherwise the rows stay on the page shown and the knob is placed again.
    bool grow(int pages);

private:
    void applyFraction(double fraction);
    Fetch next(int page);

    int current_ = 0;
    int total_ = 0;
    int shown_ = 0;
    int lowest_ = 0;
    int knobPage_ = 0;
    double knobFraction_ = 1;
    bool following_ = false;
    bool stillPending_ = false;
    std::optional<int> stillFetched_;
    bool buttonPending_ = false;
    int ticket_ = 0;
};
