// WallClock: the wall-clock time in seconds since the Unix epoch, with a fraction of a second.
// Tests inject a source (setSource) and restore the system clock with resetSource. The source is
// set from the frame-loop thread before anything reads it concurrently; now() itself is cheap.
#pragma once

#include <functional>

namespace eng {

class WallClock {
public:
    static constexpr const char* TAG = "WallClock";
    using Source = std::function<double()>;

    static double now();
    static void setSource(Source source);
    static void resetSource();

private:
    static Source& source();
};

} // namespace eng
