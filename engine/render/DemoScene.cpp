/*
 * Builds one fixed card-table scene that puts the render nodes side by side: sprites, stretched
 * panels, labels, clipping, a progress ring, particles and an armature. The helpers text, chips
 * and seat each return a finished node, which build places at fixed points and layers by z. What a
 * seat contains is placed in the seat's own space, the rest in the scene's.
 */
#include "engine/render/DemoScene.h"

#include <string>

#include "engine/render/Armature.h"
#include "engine/render/ArmatureDataManager.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"

namespace eng {

namespace {

const char* kFont = "WenQuanYi Micro Hei";

std::shared_ptr<Label> text(const std::string& s, float size, const Color4B& c, float x, float y) {
    auto l = Label::createWithSystemFont(s, kFont, size);
    l->setTextColor(c);
    l->setPosition(x, y);
    return l;
}

// A stack of chip images, each 4 points above the one below, largest on top.
std::shared_ptr<Node> chips(const std::vector<int>& images, float x, float y) {
    auto n = Node::create();
    n->setPosition(x, y);
    for (std::size_t i = 0; i < images.size(); ++i) {
        // Reads the list from its end, so the last entry lies at the bottom: {10, 8, 7, 5, 3} puts
        // image 3 at y 0, 5 at 4, and so on up to 10 at 16.
        auto c = Sprite::create("game/chip/chip_" + std::to_string(images[images.size() - 1 - i]) + ".png");
        c->setPosition(0, 4.f * static_cast<float>(i));
        n->addChild(c);
    }
    return n;
}

std::shared_ptr<Node> seat(const std::string& nick, const std::string& stack, int avatar, float x, float y) {
    auto s = Scale9Sprite::create("game/seat/seat_bg.png", Rect(20, 20, 110, 160));
    s->setPreferredSize(Size(140, 190));
    s->setPosition(x, y);
    // The path has a fixed 0 before the number, so avatar must be a single digit; build passes 1
    // to 6.
    auto head = Sprite::create("game/head/avatar_0" + std::to_string(avatar) + ".png");
    // Brings a width of 128 down to 90, the side of the clip rectangle below.
    head->setScale(90.f / 128.f);
    // The avatar is cut square by a clipping node, then framed.
    auto clip = ClippingNode::create(Rect(-45, -45, 90, 90));
    // The region is centred on the clip node's origin, so placing it here shows x 25 to 115 and y
    // 60 to 150 of the panel. The frame goes to the same point.
    clip->setPosition(70, 105);
    clip->addChild(head);
    s->addChild(clip);
    auto frame = Sprite::create("game/seat/head_frame.png");
    frame->setPosition(70, 105);
    frame->setScale(0.95f);
    s->addChild(frame);
    s->addChild(text(nick, 20, Color4B::WHITE, 70, 170));
    auto pill = Sprite::create("game/chip/gold_bg.png");
    pill->setOpacity(100);
    pill->setScale(0.9f);
    pill->setPosition(70, 28);
    s->addChild(pill);
    // Added to the panel rather than to the pill, which keeps the pill's opacity and scale away
    // from the text.
    s->addChild(text(stack, 20, Color4B(255, 214, 90, 255), 70, 28));
    return s;
}

} // namespace

std::shared_ptr<Scene> DemoScene::build() {
    auto scene = Scene::create();
    auto bg = Sprite::create("game/bg/table_felt.png");
    bg->setPosition(375, 667);
    scene->addChild(bg, -10);

    scene->addChild(text("德州扑克 Texas Hold'em", 34, Color4B(255, 236, 170, 255), 375, 1290));
    scene->addChild(text("盲注 Blinds 50/100 · 房间 ABC123", 22, Color4B(200, 220, 210, 255), 375, 1248));

    struct SeatDef {
        const char* nick;
        const char* stack;
        float x, y;
    };
    // The seats mirror about x = 375: 95 pairs with 655, and 260 with 490.
    const SeatDef seats[6] = {{"小明", "12,800", 95, 890},     {"Alice", "5,420", 655, 890},
                              {"李雷 Lei", "23,000", 95, 520}, {"Bob", "980", 655, 520},
                              {"韩梅梅", "1.2万", 260, 1080},  {"Carol", "47,250", 490, 1080}};
    for (int i = 0; i < 6; ++i)
        scene->addChild(seat(seats[i].nick, seats[i].stack, i + 1, seats[i].x, seats[i].y), 1);

    // The countdown ring of the seat to act: the disc behind, the white ring tinted by time used.
    auto ringBg = Sprite::create("game/timer/res001_1.png");
    ringBg->setOpacity(120);
    // The ring belongs to the seat at (655, 890). Its avatar sits at y 105 of a panel 190 high, 10
    // above the middle, hence the + 10 here and for the ring and number.
    ringBg->setPosition(655, 890 + 10);
    ringBg->setScale(1.1f);
    scene->addChild(ringBg, 2);
    auto ring = ProgressTimer::create(Sprite::create("game/timer/res001.png"));
    ring->setReverseDirection(true);
    ring->setPercentage(62);
    ring->setColor(Color3B(255, 190, 0));
    ring->setPosition(655, 890 + 10);
    scene->addChild(ring, 3);
    scene->addChild(text("12", 30, Color4B(255, 190, 0, 255), 655, 890 + 10), 4);

    // Community cards; the fourth is half turned about its vertical axis.
    const char* board[5] = {"game/poker/poker_h01.png", "game/poker/poker_r13.png",
                            "game/poker/poker_f10.png", "game/poker/poker_m07.png", "game/poker/res002.png"};
    for (int i = 0; i < 5; ++i) {
        auto c = Sprite::create(board[i]);
        // Index 2 is the middle card, so the five stand at x 151, 263, 375, 487 and 599.
        c->setPosition(375 + (i - 2) * 112.f, 720);
        c->setScale(0.85f);
        if (i == 3)
            c->setRotation3DY(55);
        scene->addChild(c, 2);
    }
    // The own hole cards, fanned.
    auto c1 = Sprite::create("game/poker/poker_r01.png");
    c1->setPosition(330, 260);
    c1->setRotation(-8);
    scene->addChild(c1, 3);
    auto c2 = Sprite::create("game/poker/poker_h13.png");
    c2->setPosition(420, 265);
    c2->setRotation(8);
    scene->addChild(c2, 3);
    scene->addChild(text("你的手牌 Your hand: 同花 Flush", 24, Color4B::WHITE, 375, 140), 3);

    // Pot and bets.
    auto pot = Scale9Sprite::create("game/chip/gold_bg.png", Rect(17, 0, 86, 34));
    pot->setPreferredSize(Size(230, 40));
    pot->setOpacity(110);
    pot->setPosition(375, 860);
    scene->addChild(pot, 2);
    scene->addChild(text("底池 Pot: 12,500", 24, Color4B(255, 230, 120, 255), 375, 860), 3);
    scene->addChild(chips({10, 8, 7, 5, 3}, 375, 785), 3);
    scene->addChild(chips({7, 6, 6}, 215, 880), 3);
    scene->addChild(chips({6, 4}, 535, 880), 3);
    scene->addChild(chips({9, 9, 7}, 215, 520), 3);
    scene->addChild(chips({5, 5, 3, 1}, 535, 520), 3);
    scene->addChild(chips({8, 7}, 260, 950), 3);
    auto dealer = Sprite::create("game/icon/dealer.png");
    dealer->setPosition(190, 800);
    scene->addChild(dealer, 3);

    // A chat bubble that wraps Chinese and English at its width.
    auto bubble = Scale9Sprite::create("ui/common/panel_bg.png", Rect(16, 16, 32, 32));
    // Anchored at the middle of its left edge, the bubble keeps that point whatever height the
    // text gives it.
    bubble->setAnchorPoint(Vec2(0, 0.5f));
    bubble->setPosition(215, 410);
    auto words = Label::createWithSystemFont("好牌！Nice hand, 下一把再战 see you next round", kFont, 22,
                                             Size(300, 0));
    // The label is made first because its wrapped height sets the bubble's. The width of 320 is
    // the text's 300 plus 10 on each side, so a text 54 high gives a bubble of 320 by 74.
    bubble->setPreferredSize(Size(320, words->getContentSize().height + 20));
    words->setAnchorPoint(Vec2(0, 0));
    words->setPosition(10, 10);
    bubble->addChild(words);
    scene->addChild(bubble, 5);

    // A win amount in the char-map digits, and a chip burst over the winner.
    auto win = Label::createWithCharMap("game/font/win_font.png", 17, 25, '.');
    win->setString(".2500");
    win->setColor(Color3B(255, 202, 14));
    win->setScale(1.4f);
    win->setPosition(260, 1200);
    scene->addChild(win, 6);
    auto burst = ParticleSystem::create("game/particle/particle_win.json");
    burst->setTexture("game/chip/chip_7.png");
    burst->setPosition(260, 1060);
    // Runs the burst 12/60 = 0.2 s ahead, so that it is already under way when first drawn.
    for (int k = 0; k < 12; ++k)
        burst->update(1.f / 60);
    scene->addChild(burst, 7);

    // The sit-down arrow armature over an empty seat, and the empty seat itself.
    ArmatureDataManager::getInstance().addArmatureFileInfo("game/seat/zuoxia.json");
    auto sit = Sprite::create("game/seat/sitdown_seat.png");
    sit->setPosition(650, 290);
    scene->addChild(sit, 1);
    // The file has to be registered before this lookup. If that failed, create still returns a
    // placeholder, which also has a movement at index 0.
    auto arrow = Armature::create("zuoxia");
    // The scene is not running yet, so this only sets the state; the timer starts in
    // Armature::onEnter.
    arrow->getAnimation().playWithIndex(0);
    arrow->setPosition(650, 375);
    scene->addChild(arrow, 2);
    return scene;
}

} // namespace eng
