#include "common/Downloader.h"
#include "common/Util.h"
#include "core/GameScene.h"
#include "core/LayerManager.h"
#include "engine/core/Director.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "framework/Ko.h"
#include "native/konative/KoNative.h"
#include "res/GameRes.h"
#include "res/config/GameGlobals.h"
#include "src/res/TestRes.h"
#include "support/Scene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {
class UtilDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director::getInstance()->reset();
        ko::load();
        ASSERT_TRUE(support::loadResources());
        scene = support::runScene();
        dir = useTestResources("utilhead");
        native::KoNative::getInstance().setWritablePath(dir.string());
        cache = (dir / "image").string() + "/";
        ko::get().downloader = std::make_shared<Downloader>(cache, 500, 10);
        // No web host (another test may have left one): a portrait address has no host and is
        // refused on the next frame, never fetched at the speed of the machine.
        G().HOST_NAME.clear();
    }
    void TearDown() override {
        ko::get().downloader.reset();
        eng::Director::getInstance()->reset();
        native::KoNative::getInstance().setWritablePath(keptWritable);
        std::filesystem::remove_all(dir);
    }
    // Puts `bytes` where the head downloader keeps the file of `url`, as an earlier download would.
    void cached(const std::string& url, const std::string& bytes) const {
        std::ofstream(cache + native::KoNative::md5(url), std::ios::binary) << bytes;
    }
    std::shared_ptr<GameScene> scene;
    std::filesystem::path dir;
    std::string cache;
    const std::string keptWritable = native::KoNative::getInstance().getWritablePath();
};
} // namespace

TEST_F(UtilDisplayTest, HeadWithoutUserIdShowsTheDefaultAndStartsNoDownload) {
    auto seat = eng::Sprite::create();
    LayerManager::get().GameLayer->addChild(seat);
    EXPECT_FALSE(Util::updateUserHead(seat, std::nullopt).has_value());
    Util::HeadOptions add;
    add.add = true;
    EXPECT_FALSE(Util::updateUserHead(seat, std::string(), 1, add).has_value());
    EXPECT_NE(seat->getChildByTag(Util::HEAD_TAG), nullptr);
}

TEST_F(UtilDisplayTest, NoCallbackRunsForASeatRemovedBeforeItsHeadArrives) {
    auto seat = eng::Sprite::create();
    LayerManager::get().GameLayer->addChild(seat);
    int failures = 0;
    Util::HeadOptions o;
    o.fcb = [&](const std::string& what) {
        EXPECT_EQ(what, "failed");
        ++failures;
    };
    ASSERT_TRUE(Util::updateUserHead(seat, std::string("42"), 0, o).has_value());
    auto kept = eng::Sprite::create();
    LayerManager::get().GameLayer->addChild(kept);
    ASSERT_TRUE(Util::updateUserHead(kept, std::string("43"), 0, o).has_value());
    seat->removeFromParent(true);
    eng::Director::getInstance()->tick(0.1f);
    eng::Director::getInstance()->tick(0.1f);
    EXPECT_EQ(failures, 1); // only the seat still on the table hears its download end
}

// A seat whose head is asked for again and again (a new player on the seat) keeps one exit listener,
// and only the head asked last lands on it.
TEST_F(UtilDisplayTest, AHeadAskedAgainReplacesTheEarlierOne) {
    auto seat = eng::Sprite::create();
    LayerManager::get().GameLayer->addChild(seat);
    std::vector<std::string> ended;
    for (const char* uin : {"42", "43", "44"}) {
        Util::HeadOptions o;
        o.fcb = [&ended, uin](const std::string&) { ended.push_back(uin); };
        ASSERT_TRUE(Util::updateUserHead(seat, std::string(uin), 0, o).has_value());
    }
    EXPECT_EQ(seat->getNodeEventListenerCount(), 1u);
    eng::Director::getInstance()->tick(0.1f);
    eng::Director::getInstance()->tick(0.1f);
    EXPECT_EQ(ended, std::vector<std::string>{"44"});
}

// A portrait already downloaded: cut to a circle with the mask of the resource table (found through
// the resource lookup, wherever the client runs from); a body that is no image leaves the default.
TEST_F(UtilDisplayTest, DownloadedHeadIsCutToACircleAndABodyThatIsNoImageKeepsTheDefault) {
    const std::string image = eng::FileUtils::getInstance().fullPathForFilename("game/head/avatar_01.png");
    ASSERT_FALSE(image.empty());
    std::ifstream in(image, std::ios::binary);
    cached("http://127.0.0.1:9/head.png", std::string(std::istreambuf_iterator<char>(in), {}));
    cached("http://127.0.0.1:9/page.html", "<html>not found</html>");

    const struct {
        const char* url;
        bool circle;
        bool lands;
    } rows[] = {
        {"http://127.0.0.1:9/head.png", true, true},
        {"http://127.0.0.1:9/head.png", false, true},
        {"http://127.0.0.1:9/page.html", false, false},
        {"http://127.0.0.1:9/page.html", true, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.url) + (row.circle ? " circle" : ""));
        auto seat = eng::Sprite::create();
        LayerManager::get().GameLayer->addChild(seat);
        std::vector<std::string> heard;
        Util::HeadOptions o;
        o.url = true;
        o.circle = row.circle;
        o.scb = [&heard](const std::string& what) { heard.push_back(what); };
        ASSERT_TRUE(Util::updateUserHead(seat, std::string(row.url), 0, o).has_value());
        const auto before = seat->getTexture();
        eng::Director::getInstance()->tick(0.1f);
        EXPECT_EQ(heard, row.lands ? std::vector<std::string>{"success"} : std::vector<std::string>{});
        EXPECT_EQ(seat->getTexture() != before, row.lands);
        if (row.lands && row.circle) {
            EXPECT_TRUE(std::filesystem::is_directory(dir / "circle")) << "the bridge cut it";
        }
    }
}

TEST_F(UtilDisplayTest, ThreeLineChatScrollsAtOneAndTwoSeconds) {
    auto bubble = eng::Node::create();
    bubble->setContentSize({200, 60});
    LayerManager::get().GameLayer->addChild(bubble);
    const std::string text = "one two three four five six seven eight nine ten eleven twelve thirteen";
    const auto chat = Util::getChatLayoutEx(bubble, text, 24, 10, 120, true);
    ASSERT_NE(chat.layout, nullptr);
    ASSERT_GE(chat.lines, 3);
    auto label = chat.layout->getChildren().front();
    const float y0 = label->getPositionY();
    auto runFor = [](float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += 0.05f) {
            eng::Director::getInstance()->tick(0.05f);
        }
    };
    runFor(0.95f);
    EXPECT_FLOAT_EQ(label->getPositionY(), y0);
    runFor(0.3f); // past 1 s and the 0.2 s move: one line up
    const float y1 = label->getPositionY();
    EXPECT_GT(y1, y0);
    runFor(0.7f); // before 2 s: still
    EXPECT_FLOAT_EQ(label->getPositionY(), y1);
    runFor(0.3f); // past 2 s: another line, the same height
    EXPECT_NEAR(label->getPositionY() - y1, y1 - y0, 0.01f);
}
