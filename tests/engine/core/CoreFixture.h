// Shared fixture of the engine-core tests: a fresh Director with a running scene per test.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

// Resets the shared Director before and after each test and runs a new scene on it, so that every
// test starts at time zero. The helpers tick that Director and hang new nodes under the scene
// unless a parent is given.
class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director::getInstance()->reset();
        scene = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override {
        eng::Director::getInstance()->reset();
        scene.reset();
    }
    static void tick(float dt) { eng::Director::getInstance()->tick(dt); }
    static void tickFor(double seconds, float dt) {
        // The last step is cut to what is left: 1.0 s at 0.03 gives 33 full ticks and one of about
        // 0.01. The 1e-9 keeps rounding in the sum from adding a sliver of a tick.
        for (double t = 0.0; t + 1e-9 < seconds; t += dt) {
            tick(static_cast<float>(std::min<double>(dt, seconds - t)));
        }
    }
    std::shared_ptr<eng::Node> addNode(std::shared_ptr<eng::Node> parent = nullptr) {
        auto n = eng::Node::create();
        (parent ? parent : std::static_pointer_cast<eng::Node>(scene))->addChild(n);
        return n;
    }

    std::shared_ptr<eng::Scene> scene;
};
