// Node kinds drawn into a recording context (no backend): sprites and missing images, sheet
// frames, nine-slice geometry, char-map labels, clipping, particles, armatures, render textures.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "RecordingContext.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/Armature.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// Builds small node trees from pictures made in memory, visits them with a RecordingContext and
// checks the recorded vertices, clips and draw counts. Behaviour over time is checked by putting
// nodes in a scene run by the Director and stepping its clock by hand with tick(). Sheet and
// particle files are written to a scratch folder first and then loaded through the normal calls.
// The render texture test is the exception to recording: it reads back real pixels and a saved
// file.
std::shared_ptr<Texture> solid(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::vector<std::uint8_t> px;
    for (int i = 0; i < w * h; ++i)
        px.insert(px.end(), {r, g, b, 255});
    return Texture::createFromPixels(w, h, px.data());
}

// Needs TEXAS_BUILD_DIR in the environment. Creating a folder that already exists is no error, so
// several tests can call this in any order; files left from an earlier run are overwritten.
fs::path scratchDir() {
    fs::path d = fs::path(std::getenv("TEXAS_BUILD_DIR")) / "render_test_files";
    fs::create_directories(d);
    return d;
}

// The Director is shared by the whole process, so it is reset on both sides of a test: a scene
// left running by one test would otherwise be ticked by the next.
class RenderNodes : public ::testing::Test {
protected:
    void SetUp() override { Director::getInstance()->reset(); }
    void TearDown() override { Director::getInstance()->reset(); }
};

} // namespace

TEST_F(RenderNodes, MissingImageDrawsThePlaceholderAndSheetFramesCutTheirImage) {
    auto missing = Sprite::create("no/such/image.png");
    ASSERT_TRUE(missing->getTexture());
    // A missing file still gives a texture with a size, so callers can lay the sprite out and see
    // where the image is lacking.
    EXPECT_TRUE(missing->getTexture()->isPlaceholder());
    EXPECT_GT(missing->getContentSize().width, 0.f);
    RecordingContext ctx;
    missing->visit(ctx, AffineTransform::IDENTITY, Color4B::WHITE);
    ASSERT_EQ(ctx.draws.size(), 1u); // visible, not skipped

    // A sheet of ours: two 8 x 8 frames side by side.
    fs::path dir = scratchDir();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_EQ(IMG_SavePNG(s, (dir / "sheet.png").c_str()), 0);
    SDL_FreeSurface(s);
    // The stream is a temporary that closes at the end of this statement, which puts the whole
    // file on disk before the sheet is loaded below.
    std::ofstream(dir / "sheet.plist")
        << R"({"texture": "sheet.png", "frames": {"a.png": {"x": 0, "y": 0, "w": 8, "h": 8},
               "b.png": {"x": 8, "y": 0, "w": 8, "h": 8}, "bad.png": {"x": 12, "y": 0, "w": 8, "h": 8}}})";
    auto& frames = SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames.addSpriteFramesWithFile((dir / "sheet.plist").string()));
    // bad.png would end at 12 + 8 = 20 in an image 16 wide. That one frame is left out while the
    // load still succeeds and the good frames stay usable.
    EXPECT_EQ(frames.getSpriteFrameByName("bad.png"), nullptr); // outside its image
    auto b = Sprite::createWithSpriteFrameName("b.png");
    EXPECT_EQ(b->getContentSize(), Size(8, 8));
    // The frame keeps its place within the sheet (x 8), while the sprite's content size is just
    // the frame's 8 x 8.
    EXPECT_EQ(b->getSpriteFrame()->rect, Rect(8, 0, 8, 8));
    // Frame animations name frames through the node hook.
    b->setDisplayFrameByName("a.png");
    EXPECT_EQ(b->getDisplayFrameName(), "a.png");
    EXPECT_FALSE(frames.addSpriteFramesWithFile((dir / "absent.plist").string()));
}

TEST_F(RenderNodes, NineSliceKeepsCornersAndStretchesTheMiddle) {
    auto s = std::make_shared<Scale9Sprite>();
    s->setSpriteFrame(SpriteFrame::wholeTexture(solid(30, 30, 255, 255, 255)));
    s->setCapInsets(Rect(10, 10, 10, 10));
    // With the anchor at the bottom left and no position set, the recorded vertices equal the
    // panel's own coordinates.
    s->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    s->setPreferredSize(Size(100, 50));
    RecordingContext ctx;
    s->visit(ctx, AffineTransform::IDENTITY, Color4B::WHITE);
    ASSERT_EQ(ctx.draws.size(), 1u);
    const auto& v = ctx.draws[0].vertices; // 4 x 4 grid, rows from the top
    ASSERT_EQ(v.size(), 16u);
    // The caps keep their 10 units: columns fall at 0, 10, 100 - 10 = 90 and 100. The y axis
    // points up, so the top row is at 50 and the rows descend through 40 and 10 to 0.
    EXPECT_EQ(std::vector<float>({v[0].pos.x, v[1].pos.x, v[2].pos.x, v[3].pos.x}),
              std::vector<float>({0, 10, 90, 100}));
    EXPECT_EQ(std::vector<float>({v[0].pos.y, v[4].pos.y, v[8].pos.y, v[12].pos.y}),
              std::vector<float>({50, 40, 10, 0}));
    // Stretching moves positions but not texture coordinates: the first cut stays at 10 of the
    // image's 30 pixels.
    EXPECT_FLOAT_EQ(v[1].uv.x, 10.f / 30);
    // Smaller than its two caps: the caps shrink in proportion.
    s->setPreferredSize(Size(10, 50));
    // The context appends to its list, so without this draws[0] would still be the 100 wide panel.
    ctx.draws.clear();
    s->visit(ctx, AffineTransform::IDENTITY, Color4B::WHITE);
    // The caps want 10 + 10 = 20 units but have 10, so both are halved and meet at 5.
    EXPECT_FLOAT_EQ(ctx.draws[0].vertices[1].pos.x, 5.f);
}

TEST_F(RenderNodes, CharMapLabelCutsGlyphsFromTheStartCharacter) {
    TextureCache::getInstance().addTexture("digits.png", solid(17 * 13, 25, 255, 255, 255));
    auto l = Label::createWithCharMap("digits.png", 17, 25, '.');
    l->setString(".120");
    // Four characters of 17 give 68; the height is that of one glyph.
    EXPECT_EQ(l->getContentSize(), Size(68, 25));
    l->setColor(Color3B(255, 202, 14));
    l->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    RecordingContext ctx;
    l->visit(ctx, AffineTransform::IDENTITY, Color4B::WHITE);
    ASSERT_EQ(ctx.draws.size(), 1u);
    const auto& v = ctx.draws[0].vertices;
    // Four vertices for each of the four glyphs, none shared, so glyph k starts at v[4 * k].
    ASSERT_EQ(v.size(), 16u);
    // '.' is glyph 0, '1' glyph 3, '2' glyph 4, '0' glyph 2.
    const float tw = 17 * 13;
    EXPECT_FLOAT_EQ(v[0].uv.x, 0.f);
    EXPECT_FLOAT_EQ(v[4].uv.x, 3 * 17 / tw);
    EXPECT_FLOAT_EQ(v[8].uv.x, 4 * 17 / tw);
    EXPECT_FLOAT_EQ(v[12].uv.x, 2 * 17 / tw);
    EXPECT_EQ(v[0].color, Color4B(255, 202, 14, 255));
}

TEST_F(RenderNodes, ClippingNestsAndRestores) {
    auto outer = ClippingNode::create(Rect(0, 0, 100, 100));
    outer->setPosition(10, 10);
    auto inner = ClippingNode::create(Rect(50, 50, 100, 100));
    auto sprite = Sprite::createWithTexture(solid(4, 4, 255, 0, 0));
    inner->addChild(sprite);
    outer->addChild(inner);
    auto after = Sprite::createWithTexture(solid(4, 4, 0, 255, 0));
    auto root = Node::create();
    root->addChild(outer);
    // The higher z order draws this sprite after the clipped subtree, which is what shows that the
    // clip has been lifted again.
    root->addChild(after, 1);
    RecordingContext ctx;
    root->visit(ctx, AffineTransform::IDENTITY, Color4B::WHITE);
    ASSERT_EQ(ctx.draws.size(), 2u);
    ASSERT_TRUE(ctx.draws[0].clip);
    // In world space the outer region spans 10 to 110 and the inner one, moved by its parent, 60
    // to 160. Their overlap is 60 to 110, a 50 x 50 square.
    EXPECT_EQ(*ctx.draws[0].clip, Rect(60, 60, 50, 50));
    EXPECT_FALSE(ctx.draws[1].clip);
    EXPECT_FALSE(ctx.currentClip());
}

TEST_F(RenderNodes, ParticleBurstEmitsOverItsDurationAndRemovesItself) {
    auto scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    auto p = ParticleSystem::createWithTotalParticles(40);
    p->setTexture(solid(8, 8, 255, 255, 255));
    p->setDuration(0.5f);
    p->setLife(0.3f);
    p->setAutoRemoveOnFinish(true);
    scene->addChild(p);
    Director::getInstance()->tick(0.25f);
    // 40 particles spread over 0.5 s is 80 a second, so 0.25 s yields 20.
    EXPECT_EQ(p->getParticleCount(), 20);
    Director::getInstance()->tick(0.25f);
    // At 0.5 s emission has ended, but the latest particles have most of their 0.3 s left. The
    // node must therefore stay and draw until they are gone.
    EXPECT_FALSE(p->isActive());
    EXPECT_GT(p->getParticleCount(), 0);
    RecordingContext ctx;
    p->visit(ctx, AffineTransform::IDENTITY, Color4B::WHITE);
    ASSERT_EQ(ctx.draws.size(), 1u);
    // Two triangles, six indices, for each living particle, all in one draw.
    EXPECT_EQ(ctx.draws[0].indices.size(), 6u * p->getParticleCount());
    // 0.35 s outlasts the 0.3 s life, so the last particles die and the node leaves its parent.
    // The local pointer p keeps it alive for the checks.
    Director::getInstance()->tick(0.35f);
    EXPECT_EQ(p->getParticleCount(), 0);
    EXPECT_EQ(p->getParent(), nullptr);
}

TEST_F(RenderNodes, ParticleFileSetsTheParameters) {
    fs::path f = scratchDir() / "burst.json";
    std::ofstream(f) << R"({"totalParticles": 12, "duration": 0, "speed": 230, "speedVar": 200, "life": 2})";
    auto p = ParticleSystem::create(f.string());
    EXPECT_EQ(p->getTotalParticles(), 12);
    EXPECT_FLOAT_EQ(p->getSpeed(), 230.f);
    // Called directly, since this node is in no scene and tick() would not reach it.
    p->update(0.01f); // duration 0: everything at once
    EXPECT_EQ(p->getParticleCount(), 12);
    // An unreadable file still gives a usable system, with 20 particles, and not a null pointer.
    auto fallback = ParticleSystem::create("no/such/particles.json");
    EXPECT_EQ(fallback->getTotalParticles(), 20);
}

TEST_F(RenderNodes, ArmatureCompletesAfterItsDurationOverSpeed) {
    // Each movement has a name, a length in seconds and whether it loops: "fly" runs once for 1 s,
    // "spin" repeats every 0.5 s.
    ArmatureDataManager::getInstance().addArmatureData(
        {"throw", Size(50, 50), {{"fly", 1.f, false, {}}, {"spin", 0.5f, true, {}}}});
    auto scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    auto a = Armature::create("throw");
    EXPECT_FALSE(a->isPlaceholder());
    std::vector<std::pair<MovementEventType, std::string>> events;
    a->getAnimation().setMovementEventCallFunc(
        [&](Armature* arm, MovementEventType t, const std::string& id) {
            // The event is stored before the node is removed, so the record does not depend on
            // what the removal does to id.
            events.push_back({t, id});
            if (t == MovementEventType::COMPLETE)
                arm->removeFromParent(); // completion removes the node, as the thrown emoticons do
        });
    scene->addChild(a);
    a->getAnimation().setSpeedScale(0.4f); // 1 s at 0.4 speed lasts 2.5 s
    ASSERT_TRUE(a->getAnimation().playWithIndex(0));
    // 2.4 s is just short of the 2.5 s length; the next 0.2 s carries the clock past it to 2.6.
    Director::getInstance()->tick(2.4f);
    EXPECT_EQ(events.size(), 1u); // START only
    Director::getInstance()->tick(0.2f);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1], std::make_pair(MovementEventType::COMPLETE, std::string("fly")));
    EXPECT_EQ(a->getParent(), nullptr);

    // A looping movement reports each cycle; an unknown name still plays, as a placeholder.
    auto looping = Armature::create("throw");
    int loops = 0;
    looping->getAnimation().setMovementEventCallFunc([&](Armature*, MovementEventType t, const std::string&) {
        loops += t == MovementEventType::LOOP_COMPLETE;
    });
    scene->addChild(looping);
    looping->getAnimation().play("spin");
    // One long step crosses the cycle ends at 0.5 and 1.0 s, and both must be reported.
    Director::getInstance()->tick(1.1f);
    EXPECT_EQ(loops, 2);
    EXPECT_FALSE(looping->getAnimation().play("nope"));

    // A looping movement of no length reports once a frame instead of hanging the frame loop.
    ArmatureDataManager::getInstance().addArmatureData({"flash", Size(10, 10), {{"blink", 0.f, true, {}}}});
    auto flash = Armature::create("flash");
    int blinks = 0;
    flash->getAnimation().setMovementEventCallFunc([&](Armature*, MovementEventType t, const std::string&) {
        blinks += t == MovementEventType::LOOP_COMPLETE;
    });
    scene->addChild(flash);
    flash->getAnimation().play("blink");
    Director::getInstance()->tick(0.1f);
    Director::getInstance()->tick(0.1f);
    EXPECT_EQ(blinks, 2);
    auto unknown = Armature::create("never_registered");
    EXPECT_TRUE(unknown->isPlaceholder());
    EXPECT_TRUE(unknown->getAnimation().playWithIndex(0));
    RecordingContext ctx;
    unknown->visit(ctx, AffineTransform::IDENTITY, Color4B::WHITE);
    EXPECT_GE(ctx.draws.size(), 5u); // box, four edges and the caption
}

TEST_F(RenderNodes, RenderTextureDrawsAnOffSceneTreeAndSavesAJpeg) {
    // Rendered directly by the texture, so neither a scene nor the Director takes part.
    auto card = Node::create(); // never added to any scene
    auto red = Sprite::createWithTexture(solid(20, 10, 255, 0, 0));
    red->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    card->addChild(red);
    card->setScale(0.5f);
    auto rt = RenderTexture::create(10, 10);
    ASSERT_NE(rt, nullptr);
    rt->clear(Color4B(0, 0, 255, 255));
    rt->render(*card);
    // The 20 x 10 sprite at half scale covers 10 x 5, the lower half of the target. pixel() counts
    // rows from the top, so y 8 is red and y 2 is not; the value packs red, green, blue and alpha
    // from the highest byte down.
    EXPECT_EQ(rt->pixel(5, 8), 0xff0000ffu); // bottom rows: the sprite at half scale
    EXPECT_EQ(rt->pixel(5, 2), 0x0000ffffu); // top rows: the clear colour
    fs::path out = scratchDir() / "share.jpg";
    ASSERT_TRUE(rt->saveToFile(out.string()));
    std::ifstream in(out, std::ios::binary);
    unsigned char magic[3] = {};
    in.read(reinterpret_cast<char*>(magic), 3);
    // FF D8 FF opens a JPEG file. The array starts as zeros, so a failed read fails these checks.
    EXPECT_EQ(magic[0], 0xFF);
    EXPECT_EQ(magic[1], 0xD8);
    EXPECT_EQ(magic[2], 0xFF);
    // A folder that does not exist makes the save return false; it is not created.
    EXPECT_FALSE(rt->saveToFile((scratchDir() / "no_such_dir" / "x.jpg").string()));
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
}
