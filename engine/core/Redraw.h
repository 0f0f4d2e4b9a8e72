// Redraw: whether the picture on screen is out of date.
//
// Every change of what a node draws marks it: the setters of the drawn properties of each node kind
// (position, anchor, size, scale, rotation, opacity, colour, visibility, z order, texture or frame,
// text and font, clipping, progress, and a widget's own look), a child added to or removed from a
// tree, a running particle system or armature, and input. A setter given the value the node already
// has marks nothing, so code that writes the same state again every second costs no frame. Nodes off
// the screen (a widget's renderer nodes, a tree drawn into a render texture) mark it as well: a
// spare frame is the price of never missing one.
//
// The render backend takes the mark when it draws (Renderer::renderIfChanged); a frame loop with
// nothing marked and nothing due sleeps. Frame-loop thread only.
#pragma once

#include <cstdint>

namespace eng {

class Redraw {
public:
    static constexpr const char* TAG = "Redraw";

    static void mark() {
        dirty_ = true;
        ++marks_;
    }
    static bool pending() { return dirty_; }
    // Clears the mark; true when there was one.
    static bool take() {
        const bool was = dirty_;
        dirty_ = false;
        return was;
    }
    // How many times anything was marked (tests tell one change from none).
    static std::uint64_t marks() { return marks_; }

private:
    // The first frame is always drawn.
    static inline bool dirty_ = true;
    static inline std::uint64_t marks_ = 0;
};

} // namespace eng
