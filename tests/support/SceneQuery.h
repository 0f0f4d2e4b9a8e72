// Finding and touching what a scene shows, for the tests that read the screen: a node by tag below a
// root, the text a label or text widget shows, the world point of a node's centre and a tap on it.
#pragma once

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/render/Label.h"
#include "engine/ui/Text.h"

#include <memory>
#include <string>

namespace support {

// The first node with that tag below `root`, depth first; null when none (or no root).
inline std::shared_ptr<eng::Node> byTag(const std::shared_ptr<eng::Node>& root, int tag) {
    if (!root) {
        return nullptr;
    }
    for (const auto& child : root->getChildren()) {
        if (child->getTag() == tag) {
            return child;
        }
        if (auto found = byTag(child, tag)) {
            return found;
        }
    }
    return nullptr;
}

// The string a text widget or label shows; "<none>" for any other node or none.
inline std::string labelText(const std::shared_ptr<eng::Node>& node) {
    if (const auto text = std::dynamic_pointer_cast<eng::ui::Text>(node)) {
        return text->getString();
    }
    if (const auto label = std::dynamic_pointer_cast<eng::Label>(node)) {
        return label->getString();
    }
    return "<none>";
}

// The world (design) point of a node's centre.
inline eng::Vec2 centreOf(const eng::Node& node) {
    const eng::Size s = node.getContentSize();
    return node.convertToWorldSpace({s.width / 2, s.height / 2});
}
inline eng::Vec2 centreOf(const std::shared_ptr<eng::Node>& node) {
    return centreOf(*node);
}

// A touch down and up at a point, or at a node's centre; whether a listener took it.
inline bool tap(const eng::Vec2& point) {
    return eng::Director::getInstance()->injectTap(point);
}
inline bool tap(const std::shared_ptr<eng::Node>& node) {
    return tap(centreOf(node));
}

} // namespace support
