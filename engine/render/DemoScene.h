// DemoScene: a still table built only from engine node kinds and the generated art, for the
// desktop build's headless picture before the client draws its own table: the felt, six seats with
// avatars, names in Chinese and English, stacks and bet chips, a countdown ring, the community cards
// (one in mid-flip), the own hole cards, a pot pill, a wrapped chat bubble, a char-map win amount,
// a chip burst and the sit-down armature. Frame-loop thread only.
#pragma once

#include <memory>

#include "engine/core/Scene.h"

namespace eng {

class DemoScene {
public:
    static constexpr const char* TAG = "DemoScene";
    static std::shared_ptr<Scene> build();
};

} // namespace eng
