// Scene: the root of a node tree that the Director runs. Its content size is the design size.
#pragma once

#include <memory>

#include "engine/core/Node.h"

namespace eng {

class Scene : public Node {
public:
    static std::shared_ptr<Scene> create();
};

} // namespace eng
