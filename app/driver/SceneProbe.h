// SceneProbe: what a person sees of the running scene: the widgets drawn now, found by name, and
// where they are on the screen. Only drawn nodes count (the node and every ancestor visible), so a
// layout's hidden template and its visible clone, which share their names, give the clone. Read only:
// it changes no node. Frame-loop thread only.
#pragma once

#include "engine/core/Node.h"
#include "engine/core/math/Vec2.h"

#include <memory>
#include <string>
#include <vector>

class SceneProbe {
public:
    static constexpr const char* TAG = "SceneProbe";

    // The first drawn node of that name under `root` (the running scene when null), depth first in
    // draw order; nothing when there is none.
    static std::shared_ptr<eng::Node> find(const std::string& name,
                                           const std::shared_ptr<eng::Node>& root = {});
    // Every drawn node of that name, in the same order.
    static std::vector<std::shared_ptr<eng::Node>> findAll(const std::string& name,
                                                           const std::shared_ptr<eng::Node>& root = {});
    // The centre of the node's content rectangle, in design points of the screen.
    static eng::Vec2 centre(const eng::Node& node);
    // Drawn and, for a widget, enabled and taking touches: a finger on its centre may press it.
    static bool pressable(const std::shared_ptr<eng::Node>& node);
};
