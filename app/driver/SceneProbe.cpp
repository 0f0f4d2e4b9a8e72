/*
 * Finds nodes by walking down from a start node and comparing names. Both searches share one
 * recursive walk that looks at each node's own visibility, so they first check that the start and
 * its ancestors are visible. A node found this way can then be tested for pressing and turned into
 * a touch point.
 */
#include "app/driver/SceneProbe.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/ui/Widget.h"

namespace {

void collect(const std::shared_ptr<eng::Node>& node, const std::string& name, bool firstOnly,
             std::vector<std::shared_ptr<eng::Node>>& out) {
    // A hidden node ends the walk for its whole subtree; with firstOnly, a filled out also stops
    // the siblings still to come.
    if (!node || !node->isVisible() || (firstOnly && !out.empty())) {
        return;
    }
    if (node->getName() == name) {
        out.push_back(node);
        if (firstOnly) {
            return;
        }
    }
    for (const auto& child : node->getChildren()) {
        collect(child, name, firstOnly, out);
    }
}

std::shared_ptr<eng::Node> rootOr(const std::shared_ptr<eng::Node>& root) {
    if (root) {
        return root;
    }
    return eng::Director::getInstance()->getRunningScene();
}

} // namespace

std::shared_ptr<eng::Node> SceneProbe::find(const std::string& name, const std::shared_ptr<eng::Node>& root) {
    const auto start = rootOr(root);
    if (!start || !start->isVisibleInTree()) {
        return nullptr;
    }
    std::vector<std::shared_ptr<eng::Node>> out;
    collect(start, name, true, out);
    return out.empty() ? nullptr : out.front();
}

std::vector<std::shared_ptr<eng::Node>> SceneProbe::findAll(const std::string& name,
                                                            const std::shared_ptr<eng::Node>& root) {
    std::vector<std::shared_ptr<eng::Node>> out;
    const auto start = rootOr(root);
    if (start && start->isVisibleInTree()) {
        collect(start, name, false, out);
    }
    return out;
}

eng::Vec2 SceneProbe::centre(const eng::Node& node) {
    // A 100 by 40 node gives (50, 20) in its own space, which the conversion then maps to world
    // space.
    const eng::Size& size = node.getContentSize();
    return node.convertToWorldSpace({size.width / 2, size.height / 2});
}

bool SceneProbe::pressable(const std::shared_ptr<eng::Node>& node) {
    if (!node || !node->isRunning() || !node->isVisibleInTree()) {
        return false;
    }
    const auto* widget = dynamic_cast<const eng::ui::Widget*>(node.get());
    // A node that is not a widget has no such flags to ask, so running and drawn is enough.
    return !widget || (widget->isEnabled() && widget->isTouchEnabled());
}
