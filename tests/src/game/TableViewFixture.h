// TableViewFixture: the table fixture (the real controller and view, a scripted server on 127.0.0.1)
// with the shipped resources behind the view: the resource and text tables, the table layout and the
// generated art, found through the client's own resource lookup. Adds what the view's tests read: the
// view, the layout's widgets by name, and frames drawn with SDL's software renderer, compared with
// golden pictures. The wall clock the table shows (its clock strip) reads a fixed time of day, noon
// of a fixed date plus the engine clock, so that no picture depends on when the test runs.
#pragma once

#include "TableFixture.h"

#include "engine/render/RenderPaths.h"
#include "engine/render/Renderer.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"
#include "engine/ui/Widget.h"
#include "res/GameRes.h"
#include "support/GoldenImage.h"

#include <ctime>
#include <filesystem>
#include <functional>

class TableViewFixture : public tablefixture::TableFixture {
protected:
    void SetUp() override {
        auto& files = eng::FileUtils::getInstance();
        files.setResourceRoots({sourceDir() + "/", buildDir() + "/"});
        files.setSearchPaths({"res/"});
        eng::RenderPaths::setResolver(
            [](const std::string& name) { return eng::FileUtils::getInstance().fullPathForFilename(name); });
        ASSERT_TRUE(GameRes::load(readSourceRes));
        ko::setClock(
            [noon = noonOfAFixedDay()] { return noon + eng::Director::getInstance()->getTotalTime(); });
        tablefixture::TableFixture::SetUp();
        ASSERT_TRUE(view()->gui) << "the table layout loads";
    }
    void TearDown() override {
        tablefixture::TableFixture::TearDown();
        ko::setClock(nullptr);
        eng::RenderPaths::setResolver({});
        eng::AudioEngine::end(); // the sounds the table played go with it
        // The tests of a view without layout may come next: no resource table or lookup stays behind.
        auto& files = eng::FileUtils::getInstance();
        files.setResourceRoots({});
        files.setSearchPaths({});
        GameRes::table().clear();
    }

    // 12:00 local time on 1 January 2026, in seconds since the epoch: "12:00" in every time zone.
    static double noonOfAFixedDay() {
        std::tm noon{};
        noon.tm_year = 2026 - 1900;
        noon.tm_mday = 1;
        noon.tm_hour = 12;
        noon.tm_isdst = -1;
        return static_cast<double>(std::mktime(&noon));
    }

    static std::string sourceDir() {
        const char* root = std::getenv("TEXAS_SOURCE_DIR");
        return root ? root : ".";
    }
    static std::string buildDir() {
        const char* root = std::getenv("TEXAS_BUILD_DIR");
        return root ? root : ".";
    }

    std::shared_ptr<GameView> view() const { return game->gameView(); }
    std::shared_ptr<eng::ui::Widget> widget(const std::string& name) const {
        return eng::ui::Widget::seekByName(view()->gui, name);
    }

    // A user entry with more fields than the plain one.
    static nlohmann::json user(int64_t uin, int seat, int status, int64_t chips,
                               const nlohmann::json& extra) {
        nlohmann::json u = tablefixture::TableFixture::user(uin, seat, status, chips);
        u.update(extra);
        return u;
    }
    using tablefixture::TableFixture::user;

    // The own entry with these users (seat limit 9, no hand running unless `extra` says so).
    void enter(const nlohmann::json& users, nlohmann::json extra = nlohmann::json::object()) {
        nlohmann::json e = {{"users", users}, {"status", 0}, {"next_uin", -1}};
        e.update(extra);
        enterOwn(e);
    }

    // Draws the running scene with SDL's software renderer at half size and saves it under the build.
    std::string snapshot(const std::string& name) {
        auto renderer = eng::Renderer::create({375, 667, true, true});
        if (!renderer) {
            return {};
        }
        renderer->render(scene);
        const std::string path = buildDir() + "/" + name;
        return renderer->saveScreenshot(path) ? path : std::string();
    }

    // The running scene against the golden picture tests/src/game/golden/<name>.png.
    void expectGolden(const std::string& name) {
        golden::expectMatches(scene, "tests/src/game/golden/" + name + ".png", "table_" + name, 375, 667);
    }
};
