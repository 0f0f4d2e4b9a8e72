// A running scene for widget tests, a hand-stepped clock, and the widget log captured.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/ui/UiLog.h"

// The environment variable wins over the fallback whenever it is set, even to an empty string.
inline std::string uiTestDir(const char* env, const char* fallback) {
    const char* v = std::getenv(env);
    return v ? v : fallback;
}
inline std::string sourceDir() {
    return uiTestDir("TEXAS_SOURCE_DIR", UI_TEST_SOURCE_DIR);
}
inline std::string buildDir() {
    return uiTestDir("TEXAS_BUILD_DIR", UI_TEST_BUILD_DIR);
}

class UiTestScene : public ::testing::Test {
protected:
    void SetUp() override {
        // The director is one shared instance, so it is reset before and after each test to keep
        // scenes from leaking between them.
        eng::Director::getInstance()->reset();
        scene = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene);
        eng::ui::setUiLogSink([this](const char*, const std::string& m) { logs.push_back(m); });
    }
    void TearDown() override {
        // The sink captures this fixture and must go before the fixture is destroyed.
        eng::ui::setUiLogSink({});
        eng::Director::getInstance()->reset();
    }

    eng::Director& director() { return *eng::Director::getInstance(); }
    // Each frame advances by dt, so the total time is dt x frames.
    void tick(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i)
            director().tick(dt);
    }
    // Matches any part of a captured message.
    bool logged(const std::string& part) const {
        for (const auto& l : logs)
            if (l.find(part) != std::string::npos)
                return true;
        return false;
    }

    std::shared_ptr<eng::Scene> scene;
    std::vector<std::string> logs;
};
