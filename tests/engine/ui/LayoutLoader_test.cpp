/*
 * Checks how JSON layout text becomes a widget tree and what is logged when it is faulty. Most
 * tests build from a string or a small file, look widgets up by name or tag, and compare their
 * fields with the JSON; the captured logs must be empty for good input and name the problem for
 * bad input. Tests that load files first add a root directory to RenderPaths, which is shared
 * state, and clear it again afterwards. The last one follows images from their names in the
 * document through the shared texture cache to the built widgets.
 */
#include "engine/ui/LayoutLoader.h"

#include "UiTestScene.h"
#include "engine/render/RenderPaths.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"

#include <SDL_image.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace eng;
using namespace eng::ui;

namespace {

// Shared by the build, lookup and clone tests, so a changed value here must be changed in their
// expectations too. Most values are picked to differ from a plain default, so that a field the
// loader skipped would show.
const char* POPUP = R"({
  "version": 1,
  "root": {
    "type": "Panel", "name": "root", "size": [750, 1334], "touchEnabled": true,
    "backgroundColor": [0, 0, 0], "backgroundOpacity": 150,
    "children": [
      { "type": "ImageView", "name": "img_bg", "position": [375, 667], "size": [560, 360], "scale9": true,
        "image": "missing_frame.png", "opacity": 200, "color": [10, 20, 30], "zOrder": 2, "tag": 7,
        "children": [
          { "type": "Text", "name": "lbl_content", "text": "hello", "fontSize": 30, "position": [280, 220],
            "anchor": [0, 1], "rotation": 15, "scale": [2, 3], "visible": false },
          { "type": "Button", "name": "btn_sure", "tag": 301, "position": [140, 60], "size": [200, 80],
            "title": "OK", "titleFontSize": 28, "titleColor": [255, 255, 0], "zoomOnPress": true },
          { "type": "CheckBox", "name": "cbox", "selected": true, "position": [10, 10], "size": [40, 40] }
        ] },
      { "type": "ListView", "name": "list", "size": [300, 200], "itemsMargin": 4,
        "children": [
          { "type": "Panel", "name": "row", "size": [300, 50], "layoutParameter": { "margin": [0, 2, 0, 0] } },
          { "type": "Panel", "name": "row2", "size": [300, 50] } ] },
      { "type": "TextField", "name": "tf", "placeholder": "say", "maxLength": 5, "password": true }
    ]
  }
})";

} // namespace

class LayoutLoaderTest : public UiTestScene {};

TEST_F(LayoutLoaderTest, BuildsTreeWithCommonAndTypeFields) {
    auto root = LayoutLoader::loadFromString(POPUP, "popup");
    ASSERT_TRUE(root);
    // The JSON type "Panel" builds a Layout, so the two names differ.
    EXPECT_EQ(root->getDescription(), "Layout");
    EXPECT_TRUE(root->isTouchEnabled());
    EXPECT_EQ(root->getContentSize(), Size(750, 1334));

    auto bg = Widget::seekByName(root, "img_bg");
    ASSERT_TRUE(bg);
    EXPECT_EQ(bg->getPosition(), Vec2(375, 667));
    EXPECT_EQ(bg->getContentSize(), Size(560, 360));
    EXPECT_EQ(bg->getOpacity(), 200);
    EXPECT_EQ(bg->getColor(), Color3B(10, 20, 30));
    EXPECT_EQ(bg->getLocalZOrder(), 2);

    auto text = Widget::seekAs<Text>(root, "lbl_content");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->getString(), "hello");
    EXPECT_EQ(text->getAnchorPoint(), Vec2(0, 1));
    EXPECT_FLOAT_EQ(text->getRotation(), 15.f);
    EXPECT_FLOAT_EQ(text->getScaleX(), 2.f);
    EXPECT_FLOAT_EQ(text->getScaleY(), 3.f);
    EXPECT_FALSE(text->isVisible());

    auto sure = Widget::seekAs<Button>(root, "btn_sure");
    ASSERT_TRUE(sure);
    EXPECT_EQ(sure->getTitleText(), "OK");
    EXPECT_EQ(sure->getTitleColor(), Color3B(255, 255, 0));
    EXPECT_TRUE(sure->isPressedActionEnabled());
    EXPECT_TRUE(Widget::seekAs<CheckBox>(root, "cbox")->isSelected());

    auto list = Widget::seekAs<ListView>(root, "list");
    ASSERT_TRUE(list);
    // Children of a ListView must arrive as its items, not as plain children of the list widget.
    ASSERT_EQ(list->getItems().size(), 2u);
    // The margin array is [0, 2, 0, 0], and its second number is the top.
    EXPECT_EQ(list->getItem(0)->getLayoutParameter()->margin.top, 2.f);

    auto tf = Widget::seekAs<TextField>(root, "tf");
    ASSERT_TRUE(tf);
    EXPECT_TRUE(tf->isPasswordEnabled());
    EXPECT_EQ(tf->getMaxLength(), 5u);
    // A correct layout must load without a message. The streamed front() is evaluated only when
    // the check fails, which is when the list has an entry.
    EXPECT_TRUE(logs.empty()) << logs.front();
}

TEST_F(LayoutLoaderTest, FindsByNameAndTagAnywhereAndLogsMisses) {
    auto root = LayoutLoader::loadFromString(POPUP, "popup");
    ASSERT_TRUE(root);
    // Tag 301 and the name belong to one widget two levels below the root, so both searches must
    // go down the tree and return the same pointer.
    EXPECT_EQ(Widget::seekByTag(root, 301), Widget::seekByName(root, "btn_sure"));
    EXPECT_EQ(Widget::seekByTag(root, 7)->getName(), "img_bg");
    // List items hang below the list's inner container, so a row's parent is that container and
    // not the list itself.
    EXPECT_EQ(Widget::seekByName(root, "row2")->getParent(),
              Widget::seekAs<ListView>(root, "list")->getInnerContainer().get());

    EXPECT_EQ(Widget::seekByName(root, "btn_nothere"), nullptr);
    EXPECT_TRUE(logged("no widget named 'btn_nothere' under 'root'"));
    EXPECT_EQ(Widget::seekByTag(root, 999), nullptr);
    EXPECT_TRUE(logged("no widget with tag 999"));
    // A null root is accepted and gives null, so the result of a failed load can be passed
    // straight on.
    EXPECT_EQ(Widget::seekByName(nullptr, "x"), nullptr);
}

TEST_F(LayoutLoaderTest, CloneIsDeepAndIndependentOfItsSource) {
    auto root = LayoutLoader::loadFromString(POPUP, "popup");
    ASSERT_TRUE(root);
    auto copy = root->clone();
    ASSERT_TRUE(copy);

    auto srcBtn = Widget::seekAs<Button>(root, "btn_sure");
    auto cpyBtn = Widget::seekAs<Button>(copy, "btn_sure");
    ASSERT_TRUE(cpyBtn);
    // A separate object with equal fields: sharing the pointer would pass the value checks below
    // but not this one.
    EXPECT_NE(srcBtn, cpyBtn);
    EXPECT_EQ(cpyBtn->getTag(), 301);
    EXPECT_EQ(cpyBtn->getTitleText(), "OK");
    EXPECT_EQ(cpyBtn->getContentSize(), Size(200, 80));
    EXPECT_EQ(cpyBtn->getPosition(), Vec2(140, 60));
    EXPECT_EQ(Widget::seekByName(copy, "img_bg")->getColor(), Color3B(10, 20, 30));
    // The rows must be copied as items of the new list, which the inner container alone would not
    // show.
    EXPECT_EQ(Widget::seekAs<ListView>(copy, "list")->getItems().size(), 2u);
    EXPECT_TRUE(Widget::seekAs<TextField>(copy, "tf")->isPasswordEnabled());

    cpyBtn->setTitleText("changed");
    cpyBtn->setPosition(300, 150);
    Widget::seekAs<Text>(copy, "lbl_content")->setString("other");
    // Emptying the copied list also shows that the two lists share no items; the source must still
    // count 2 below.
    Widget::seekAs<ListView>(copy, "list")->removeAllItems();
    EXPECT_EQ(srcBtn->getTitleText(), "OK");
    EXPECT_EQ(srcBtn->getPosition(), Vec2(140, 60));
    EXPECT_EQ(Widget::seekAs<Text>(root, "lbl_content")->getString(), "hello");
    EXPECT_EQ(Widget::seekAs<ListView>(root, "list")->getItems().size(), 2u);

    // Removing the source leaves the clone whole and working.
    bool clicked = false;
    cpyBtn->addClickEventListener([&](Widget*) { clicked = true; });
    // The clone has to be in the running scene before a tap can reach its button.
    scene->addChild(copy);
    root.reset();
    // (100, 40) is the middle of the 200 by 80 button in its own space. Converting it finds the
    // right point however the parents are placed, even after the move to (300, 150).
    auto centre = cpyBtn->convertToWorldSpace({100, 40});
    director().injectTap(centre);
    EXPECT_TRUE(clicked);
}

TEST_F(LayoutLoaderTest, BadFilesAndFieldsAreLoggedWithoutCrashing) {
    // One faulty input, a part of the message it must cause, and whether a widget still comes
    // back. Nothing is built when the text does not parse, has no root object or gives the root no
    // type; in the other cases a bad field or child is reported and the rest is built.
    struct Case {
        const char* text;
        const char* expectLog;
        bool builds;
    };
    // The order matters: the check after the loop picks the unknown type case by its index 12, so
    // new cases belong after it.
    const Case cases[] = {
        {"{ \"root\": { \"type\": \"Panel\", ", "parse error", false},
        {"[1, 2]", "expected an object with a \"root\"", false},
        {R"({"root": {"name": "x"}})", "has no \"type\"", false},
        {R"({"root": {"type": "Panel", "position": "here"}})", "field 'position' must be [x, y]", true},
        {R"({"root": {"type": "Panel", "opacity": 300}})",
         "field 'opacity' must be a whole number from 0 to 255", true},
        {R"({"root": {"type": "Panel", "color": [1, 2]}})", "field 'color' must be [r, g, b]", true},
        {R"({"root": {"type": "Panel", "size": [-5, 3]}})", "field 'size' must be [width, height]", true},
        {R"({"root": {"type": "Panel", "visible": "yes"}})", "field 'visible' must be true or false", true},
        {R"({"root": {"type": "ScrollView", "direction": "diagonal"}})", "field 'direction' must be one of",
         true},
        {R"({"root": {"type": "Panel", "colour": [1, 2, 3]}})", "unknown field 'colour'", true},
        {R"({"root": {"type": "Panel", "children": {}}})", "field 'children' must be an array", true},
        {R"({"root": {"type": "Panel", "children": [5]}})", "widget 'root/0' must be an object", true},
        {R"({"root": {"type": "Gizmo", "children": [{"type": "Text", "name": "t"}]}})",
         "unknown type 'Gizmo'", true},
    };
    for (const auto& c : cases) {
        // Clears the messages of the case before, which could otherwise satisfy this one's check.
        logs.clear();
        auto w = LayoutLoader::loadFromString(c.text, "bad.json");
        EXPECT_EQ(static_cast<bool>(w), c.builds) << c.text;
        EXPECT_TRUE(logged(c.expectLog))
            << c.text << " logged: " << (logs.empty() ? "(nothing)" : logs.front());
        // The source name passed to the loader must appear in the log, so that a message can be
        // traced to its file.
        EXPECT_TRUE(logged("bad.json")) << c.text;
        if (w) {
            // A rejected field leaves the default in place: "here" gives position (0, 0), and
            // opacity 300 gives 255 rather than a clamped or wrapped number.
            EXPECT_EQ(w->getPosition(), Vec2::ZERO);
            EXPECT_EQ(w->getOpacity(), 255);
        }
    }
    // The children of an unknown type still load.
    auto w = LayoutLoader::loadFromString(cases[12].text, "bad.json");
    EXPECT_TRUE(Widget::seekAs<Text>(w, "t"));

    logs.clear();
    EXPECT_EQ(LayoutLoader::load("ui/no_such_layout.json"), nullptr);
    EXPECT_TRUE(logged("ui/no_such_layout.json': file not found"));
}

TEST_F(LayoutLoaderTest, LoadsTheShippedSamplePopup) {
    RenderPaths::addRoot(sourceDir() + "/res");
    auto root = LayoutLoader::load("ui/sample/samplePopup.json");
    // Cleared before the assertion, because a failing ASSERT leaves the test at once and the root
    // would stay set for later tests.
    RenderPaths::clearRoots();
    ASSERT_TRUE(root);
    for (const char* name :
         {"root", "img_bg", "lbl_title", "lbl_content", "btn_sure", "btn_cancel", "list_record"})
        EXPECT_TRUE(Widget::seekByName(root, name, false)) << name;
    EXPECT_TRUE(logs.empty()) << logs.front();
}

TEST_F(LayoutLoaderTest, IncludeBuildsAnotherFilesTreeInPlaceWithItsOwnCommonFields) {
    // The process id keeps test processes that run at the same time out of each other's
    // directories.
    const std::string dir = ::testing::TempDir() + "layout_include_" + std::to_string(::getpid());
    std::filesystem::create_directories(dir + "/ui");
    const auto write = [&](const std::string& rel, const std::string& text) {
        // The stream is a temporary, so the file is closed, and its text written out, by the end
        // of this statement.
        std::ofstream(dir + "/" + rel) << text;
    };
    write("ui/part.json", R"({"version": 1, "root": {"type": "Panel", "name": "part", "position": [5, 6],
        "size": [100, 50], "children": [{"type": "Button", "name": "btn_in_part", "position": [50, 25]}]}})");
    // Uses the same part twice: once with a new position and visibility, once with only a new
    // name, so the fields that are not overridden can be compared.
    write("ui/table.json", R"({"version": 1, "root": {"type": "Panel", "name": "table", "children": [
        {"include": "ui/part.json", "position": [300, 400], "visible": false},
        {"include": "ui/part.json", "name": "second"}]}})");
    write("ui/loop.json", R"({"version": 1, "root": {"type": "Panel", "name": "loop", "children": [
        {"include": "ui/loop.json"}]}})");
    RenderPaths::addRoot(dir);
    auto table = LayoutLoader::load("ui/table.json");
    ASSERT_TRUE(table);
    // Each include stands for one child, although both come from the same file.
    ASSERT_EQ(table->getChildrenCount(), 2u);
    auto first = Widget::seekByName(table, "part");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getPosition(), Vec2(300, 400)) << "the include's position wins";
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(first->getContentSize().width, 100) << "the included root keeps its own size";
    EXPECT_TRUE(Widget::seekAs<Button>(first, "btn_in_part"));
    auto second = Widget::seekByName(table, "second");
    ASSERT_TRUE(second);
    // The new name replaces "part", while [5, 6] still comes from the included file.
    EXPECT_EQ(second->getPosition(), Vec2(5, 6)) << "without its own position the part keeps its";
    EXPECT_TRUE(logs.empty()) << logs.front();

    // A file that includes itself stops after a few levels, logs it, and still builds.
    auto loop = LayoutLoader::load("ui/loop.json");
    // Both clean-ups come before the checks on the loop, as its tree and messages are already in
    // memory.
    RenderPaths::clearRoots();
    std::filesystem::remove_all(dir);
    EXPECT_TRUE(loop);
    // The nesting limit ends the recursion; the levels above it are kept, so the root still comes
    // back.
    EXPECT_TRUE(logged("nested more than 8 deep"));
}

// A waited-for screen's layout names its images up front (its includes' too, each once) and has
// them decoded in parallel before its widgets are built; the widgets then draw those same textures.
TEST_F(LayoutLoaderTest, PreloadedImagesAreDecodedTogetherBeforeTheWidgets) {
    const std::string dir = ::testing::TempDir() + "layout_preload_" + std::to_string(::getpid());
    std::filesystem::create_directories(dir + "/ui");
    const auto write = [&](const std::string& rel, const std::string& text) {
        std::ofstream(dir + "/" + rel) << text;
    };
    // Pictures of different sizes and colours, so that a mix-up shows.
    for (int i = 0; i < 6; ++i) {
        // Picture i is 4 + i wide and 3 + i high, so p1 is 5 by 4 and no two have the same size.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4 + i, 3 + i, 32, SDL_PIXELFORMAT_RGBA32);
        // Red rises and green falls by 40 a step, giving p1 the colour (40, 215, 7). With i up to
        // 5 the values stay within 0 to 255.
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 40 * i, 255 - 40 * i, 7 * i, 255));
        ASSERT_EQ(IMG_SavePNG(s, (dir + "/ui/p" + std::to_string(i) + ".png").c_str()), 0);
        SDL_FreeSurface(s);
    }
    write("ui/part.json", R"({"version": 1, "root": {"type": "Panel", "backgroundImage": "ui/p4.png",
        "children": [{"type": "ImageView", "image": "ui/p0.png"}]}})");
    // Covers the odd cases as well: p0 is also used in the included part, "disabled" is empty,
    // "ball" is a number, and one image has no file.
    write("ui/screen.json", R"({"version": 1, "root": {"type": "Panel", "backgroundImage": "ui/p0.png",
        "children": [
          {"type": "Button", "name": "btn", "normal": "ui/p1.png", "pressed": "ui/p2.png", "disabled": ""},
          {"type": "CheckBox", "background": "ui/p3.png", "cross": "ui/missing.png"},
          {"type": "Slider", "bar": "ui/p5.png", "ball": 7},
          {"include": "ui/part.json"}]}})");
    RenderPaths::addRoot(dir);

    std::ifstream in(dir + "/ui/screen.json");
    const auto doc = nlohmann::json::parse(in);
    // Names come in document order, with the include's at the end. p0 is listed once, the empty
    // string and the number give no name, and the missing file is listed because only the document
    // is read here.
    EXPECT_EQ(LayoutLoader::imageNames(doc),
              (std::vector<std::string>{"ui/p0.png", "ui/p1.png", "ui/p2.png", "ui/p3.png", "ui/missing.png",
                                        "ui/p5.png", "ui/p4.png"}));
    // Leaving out the include drops only p4, since its p0 is named by the screen too: 7 - 1 = 6.
    EXPECT_EQ(LayoutLoader::imageNames(doc, false).size(), 6u) << "without the include's own";

    auto& cache = TextureCache::getInstance();
    // Starts from an empty cache, as the counts below depend on what it already holds.
    cache.removeAll();
    cache.addTexture("ui/p5.png", Texture::createFromFile(dir + "/ui/p5.png"));
    // Kept to show later that preload leaves an existing entry alone, since widgets may already
    // draw with that texture.
    const auto kept = cache.addImage("ui/p5.png");
    // Five to decode: p5 is cached already, the missing one is left for addImage to report.
    EXPECT_EQ(cache.preload({"ui/p0.png", "ui/p1.png", "ui/p0.png", "ui/missing.png", "ui/p2.png",
                             "ui/p3.png", "ui/p4.png", "ui/p5.png"},
                            3),
              5);
    // Compares pointers: a fresh decode of the same picture would look alike but fail here.
    EXPECT_EQ(cache.addImage("ui/p5.png"), kept);
    for (int i = 0; i < 5; ++i) {
        const std::string name = "ui/p" + std::to_string(i) + ".png";
        const auto loaded = cache.addImage(name);
        // Decoded straight from the file without the cache, as the reference for size and colour.
        // If parallel decoding stored a picture under the wrong name, the two would differ.
        const auto direct = Texture::createFromFile(dir + "/" + name);
        ASSERT_TRUE(direct);
        EXPECT_FALSE(loaded->isPlaceholder()) << name;
        EXPECT_EQ(loaded->width(), direct->width()) << name;
        EXPECT_EQ(loaded->height(), direct->height()) << name;
        EXPECT_EQ(loaded->pixel(1, 1), direct->pixel(1, 1)) << name;
    }
    // A count of 0 means that nothing was decoded, since both are cached from the call above.
    EXPECT_EQ(cache.preload({"ui/p1.png", "ui/p2.png"}), 0) << "nothing twice";
    // addImage still returns a texture for a missing file, one marked as a placeholder, so callers
    // do not get null.
    EXPECT_TRUE(cache.addImage("ui/missing.png")->isPlaceholder());

    // The preloaded screen builds as the plain one does, on the cached textures.
    cache.removeAll();
    const auto screen = LayoutLoader::load("ui/screen.json", LayoutLoader::Images::Preloaded);
    ASSERT_TRUE(screen);
    const auto btn = Widget::seekAs<Button>(screen, "btn");
    ASSERT_TRUE(btn);
    // The layout gives the button no size, so it takes that of p1: 4 + 1 by 3 + 1.
    EXPECT_EQ(btn->getContentSize(), Size(5, 4)) << "the normal image's size";
    // p4 is named only in the included part, so a 0 here shows that the load fetched the images of
    // includes too.
    EXPECT_EQ(cache.preload({"ui/p0.png", "ui/p1.png", "ui/p4.png"}, 2), 0) << "all cached by the load";
    // The cache outlives the test, so its entries are dropped along with the directory they came
    // from.
    cache.removeAll();
    RenderPaths::clearRoots();
    std::filesystem::remove_all(dir);
}
