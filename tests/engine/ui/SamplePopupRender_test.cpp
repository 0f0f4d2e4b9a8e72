// Renders the shipped sample popup over the table felt with the software renderer and writes
// <build>/ui_sample_popup.png, the picture to look at after a change to the widgets.
#include <filesystem>

#include "UiTestScene.h"
#include "engine/render/RenderPaths.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/ListView.h"

using namespace eng;
using namespace eng::ui;

class SamplePopupRenderTest : public UiTestScene {};

TEST_F(SamplePopupRenderTest, SamplePopupRendersToPng) {
    RenderPaths::addRoot(sourceDir() + "/res");
    RenderPaths::addRoot(buildDir() + "/res");
    auto felt = Sprite::create("game/bg/table_felt.png");
    felt->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    scene->addChild(felt);
    auto popup = LayoutLoader::load("ui/sample/samplePopup.json");
    ASSERT_TRUE(popup);
    scene->addChild(popup, 2);
    // Scroll the list to its last row, as a chat list does after a new message.
    auto list = Widget::seekAs<ListView>(popup, "list_record");
    ASSERT_TRUE(list);
    list->jumpToBottom();

    auto renderer = Renderer::create({750, 1334, true, true});
    ASSERT_TRUE(renderer);
    renderer->render(scene);
    std::string out = buildDir() + "/ui_sample_popup.png";
    std::filesystem::remove(out);
    ASSERT_TRUE(renderer->saveScreenshot(out));
    EXPECT_GT(std::filesystem::file_size(out), 10000u);
    RenderPaths::clearRoots();
    EXPECT_TRUE(logs.empty()) << logs.front();
}
