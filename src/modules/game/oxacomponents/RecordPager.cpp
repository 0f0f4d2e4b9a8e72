/*
 * Holds the page number, the page count and the knob's place, and decides when a page must be
 * fetched. Presses, releases and the still timer get a numbered fetch from next(), and answered()
 * uses that number to refuse overtaken answers. While following_ is set the finger owns the knob,
 * so answers do not move it.
 */
#include "modules/game/oxacomponents/RecordPager.h"

#include <algorithm>
#include <cmath>

RecordPager::RecordPager(int pages, std::optional<int> selected) {
    total_ = std::max(pages, 0);
    // A selection outside the list falls back to the last page: 9 of 5 opens page 5.
    const bool valid = selected && *selected >= 1 && *selected <= total_;
    current_ = valid ? *selected : total_;
    lowest_ = current_ >= 1 ? 1 : 0;
    knobPage_ = current_;
    knobFraction_ = fractionOf(knobPage_);
}

std::string RecordPager::label() const {
    return std::to_string(current_) + "/" + std::to_string(total_);
}

int RecordPager::snapPage(double fraction) const {
    const double value = fraction * span() + lowest_;
    const double whole = std::floor(value);
    // In hundredths, rounded down; the epsilon keeps 2.51 from reading as 50.999...
    const int hundredths = static_cast<int>(std::floor((value - whole) * 100 + 1e-6));
    const int page = static_cast<int>(whole) + (hundredths > 50 ? 1 : 0);
    return std::clamp(page, lowest_, std::max(lowest_, total_));
}

double RecordPager::fractionOf(int page) const {
    return span() <= 0 ? 1.0 : static_cast<double>(page - lowest_) / span();
}

void RecordPager::applyFraction(double fraction) {
    fraction = span() == 0 ? 1.0 : std::clamp(fraction, 0.0, 1.0);
    knobFraction_ = fraction;
    const int page = snapPage(fraction);
    if (following_) {
        current_ = page;
    }
    // A new page cancels the old page's wait and may be fetched at rest in its turn.
    if (page != knobPage_) {
        knobPage_ = page;
        stillPending_ = false;
        stillFetched_.reset();
    }
}

void RecordPager::touchBegan() {
    following_ = true;
}

bool RecordPager::touchMoved(double fraction) {
    const int before = knobPage_;
    applyFraction(fraction);
    // A wait starts only if this move kept the page, the page was not already fetched at rest and
    // no wait is running.
    if (knobPage_ == before && stillFetched_ != knobPage_ && !stillPending_) {
        stillPending_ = true;
        return true;
    }
    return false;
}

std::optional<RecordPager::Fetch> RecordPager::stillFired() {
    if (!stillPending_) {
        return std::nullopt;
    }
    stillPending_ = false;
    if (!following_) {
        return std::nullopt;
    }
    stillFetched_ = knobPage_;
    return next(knobPage_);
}

RecordPager::Fetch RecordPager::touchEnded() {
    // Must come before following_ is cleared, because applyFraction() updates current_ only while
    // following.
    applyFraction(fractionOf(knobPage_));
    following_ = false;
    stillPending_ = false;
    return next(knobPage_);
}

std::optional<RecordPager::Fetch> RecordPager::press(Button button) {
    if (total_ <= 1 || buttonPending_) {
        return std::nullopt;
    }
    const bool back = button == Button::First || button == Button::Previous;
    if ((back && current_ <= 1) || (!back && current_ >= total_)) {
        return std::nullopt;
    }
    switch (button) {
    case Button::First:
        current_ = 1;
        break;
    case Button::Previous:
        --current_;
        break;
    case Button::Next:
        ++current_;
        break;
    case Button::Last:
        current_ = total_;
        break;
    }
    buttonPending_ = true;
    return next(current_);
}

bool RecordPager::answered(const Fetch& fetch, bool ok, bool fromButton) {
    if (fromButton) {
        buttonPending_ = false;
    }
    // Once ticket 6 is out, the answer to ticket 5 is refused.
    if (!ok || fetch.ticket < ticket_) {
        if (fromButton && !following_) {
            // press() had already moved current_, so a refused press returns to the page shown.
            current_ = shown_;
        }
        return false;
    }
    current_ = shown_ = fetch.page;
    if (!following_) {
        knobPage_ = fetch.page;
        knobFraction_ = fractionOf(fetch.page);
    }
    return true;
}

bool RecordPager::grow(int pages) {
    if (pages <= 0) {
        return false;
    }
    // With a single page everything is set to 1, and true asks the caller to draw it.
    if (pages == 1) {
        current_ = total_ = shown_ = lowest_ = knobPage_ = 1;
        knobFraction_ = 1;
        return true;
    }
    total_ = pages;
    // The same page sits elsewhere on a longer track: page 3 moves from 2/4 to 2/5 when the span
    // grows from 4 to 5.
    if (!following_) {
        knobPage_ = current_;
        knobFraction_ = fractionOf(current_);
    }
    return false;
}

RecordPager::Fetch RecordPager::next(int page) {
    return {page, ++ticket_};
}
