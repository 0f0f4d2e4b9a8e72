// The share sheet and the share card over the real table controller: a channel tap's share on the
// stepped clock (the host's QR image asked for the invite code, the card drawn and handed over 0.1 s
// later, the sheet closed in any case), without a QR image or an invite code nothing shared, two taps
// two shares, the card's texts and the JPEG it writes.
#include "PopupFixture.h"

#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/services/FileUtils.h"
#include "modules/dialog/ShareContent.h"
#include "modules/dialog/ShareInDesk.h"
#include "res/config/GameGlobals.h"
#include "support/GoldenImage.h"

#include <SDL.h>

using nlohmann::json;

namespace {

class ShareSheet : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        eng::FileUtils::getInstance().setWritablePath((dir / "writable/").string());
        std::filesystem::create_directories(dir / "writable");
        desk().invite_code = "246810";
        desk().roomid = 10009;
        auto& room = Cache::instance().Config->_roomList[10009];
        room.small_blind = 6000;
        room.big_blind = 12000;
        desk()._customize_info.name = "Friday \"high\" 牌局";
        desk()._customize_info.last_time = 7200;
        ko::event().addEvent(ET::REMOVE_VIEW_RIGHT_IN_DESK, [this] { ++menuClosed; });
    }
    std::shared_ptr<DialogPopup> sheet() {
        auto s = open(json{{"name", "share"}});
        step(0.15);
        return s;
    }
    // A blocky black-and-white picture standing for the host's QR image.
    std::string fixtureQr() {
        const std::string path = (dir / "qr.png").string();
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 84, 84, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
        for (int y = 0; y < 21; ++y) {
            for (int x = 0; x < 21; ++x) {
                const bool finder = (x < 7 && y < 7) || (x > 13 && y < 7) || (x < 7 && y > 13);
                const bool dark =
                    finder ? (x % 20 == 0 || y % 20 == 0 || x == 6 || y == 6 || x == 14 || y == 14 ||
                              ((x % 14 >= 2 && x % 14 <= 4) && (y % 14 >= 2 && y % 14 <= 4)))
                           : ((x * 7 + y * 13) % 5 < 2);
                if (dark) {
                    SDL_Rect r{x * 4, y * 4, 4, 4};
                    SDL_FillRect(s, &r, SDL_MapRGBA(s->format, 0, 0, 0, 255));
                }
            }
        }
        eng::saveSurfaceImage(s, path);
        SDL_FreeSurface(s);
        return path;
    }
    int menuClosed = 0;
    std::string cardFile() const { return (dir / "writable" / ShareContent::FILE_NAME).string(); }
};

} // namespace

// Opening closes the quick menu; without a QR image from the host (the desktop's answer) a tap shares
// nothing and writes nothing, and the sheet closes at the step all the same.
TEST_F(ShareSheet, WithoutAQrImageNothingIsSharedAndTheSheetCloses) {
    const auto s = sheet();
    ASSERT_TRUE(s);
    EXPECT_EQ(menuClosed, 1);
    EXPECT_TRUE(tap(find<eng::ui::Widget>(s, "btn_wx")));
    EXPECT_NE(registry->openPopup("share"), nullptr);
    step(0.3);
    EXPECT_EQ(platform->qrTexts, std::vector<std::string>{"246810"});
    EXPECT_TRUE(platform->shares.empty());
    EXPECT_FALSE(std::filesystem::exists(cardFile()));
    EXPECT_EQ(registry->openPopup("share"), nullptr);

    // A desk without an invite code asks for nothing and shares nothing.
    desk().invite_code.reset();
    platform->qrImage = fixtureQr();
    EXPECT_TRUE(tap(find<eng::ui::Widget>(sheet(), "btn_qq")));
    step(0.3);
    EXPECT_EQ(platform->qrTexts.size(), 1u);
    EXPECT_TRUE(platform->shares.empty());
    EXPECT_EQ(registry->openPopup("share"), nullptr);

    // The backdrop closes it too.
    sheet();
    EXPECT_TRUE(tap(backdrop()));
    EXPECT_EQ(registry->openPopup("share"), nullptr);
}

// Two channel taps within 0.1 s: two shares of the same file, each 0.1 s after its card was drawn;
// the card survives the sheet, which closed meanwhile.
TEST_F(ShareSheet, TwoTapsMakeTwoSharesOfTheCard) {
    platform->qrImage = fixtureQr();
    const auto s = sheet();
    EXPECT_TRUE(tap(find<eng::ui::Widget>(s, "btn_wx")));
    step(0.05);
    EXPECT_TRUE(tap(find<eng::ui::Widget>(s, "btn_facebook")));
    step(0.1);
    EXPECT_TRUE(std::filesystem::exists(cardFile()));
    EXPECT_EQ(registry->openPopup("share"), nullptr);
    step(0.2);
    using Share = std::pair<std::string, int>;
    EXPECT_EQ(platform->shares, (std::vector<Share>{{cardFile(), 1}, {cardFile(), 5}}));
    const auto picture = golden::load(cardFile());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->w, 300);
    EXPECT_EQ(picture->h, 450);
}

// The card's texts: the desk's name, its duration by the time units, the blinds in the amount
// display, the invite code or XXYYZZ; with Chinese units 6000/1.2万.
TEST_F(ShareSheet, TheCardsTexts) {
    auto label = [](ShareContent& c, const char* name) {
        return eng::ui::Widget::seekAs<eng::ui::Text>(std::dynamic_pointer_cast<eng::ui::Widget>(c.layout()),
                                                      name, false)
            ->getString();
    };
    {
        ShareContent c;
        EXPECT_EQ(label(c, "lbl_desk_name"), "Friday \"high\" 牌局");
        EXPECT_EQ(label(c, "lbl_time"), "2h");
        EXPECT_EQ(label(c, "lbl_invite_code"), "246810");
        c.remove();
        EXPECT_FALSE(c.layout());
    }
    desk()._customize_info.last_time = 90;
    desk().invite_code.reset();
    {
        ShareContent c;
        EXPECT_EQ(label(c, "lbl_time"), "2mins");
        EXPECT_EQ(label(c, "lbl_invite_code"), "XXYYZZ");
    }
    ASSERT_TRUE(GameTxt::load("cn", readSourceRes));
    G().GAME_LANG = "cn";
    {
        ShareContent c;
        EXPECT_EQ(label(c, "lbl_blind"), "6000/1.2万");
        EXPECT_EQ(label(c, "lbl_time"), "2" + GameTxt::item("TimerUnitStr", 6) + "s");
    }
    G().GAME_LANG.reset();
}

// The card as the host receives it: the JPEG drawn with the fixture QR image, decoded.
TEST_F(ShareSheet, CardPicture) {
    ShareContent c;
    const std::string path = c.render(ShareContent::FILE_NAME, fixtureQr());
    ASSERT_EQ(path, cardFile());
    const auto decoded = golden::load(path);
    ASSERT_TRUE(decoded);
    auto sprite = eng::Sprite::create(path);
    sprite->setAnchorPoint({0, 0});
    // The picture's pixels one to one: a 300-pixel frame shows 750 design points.
    sprite->setScale(750.f / 300.f);
    auto root = eng::Node::create();
    root->setContentSize({300, 450});
    root->addChild(sprite);
    golden::expectMatches(root, "tests/src/dialog/golden/share_card.png", "share_card", 300, 450);
}
