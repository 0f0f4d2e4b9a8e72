// The buy-in authorization prompts on a bare table view, on the stepped clock: the banner's slide and
// countdown and its end through its controller, replacement and hiding, the refusal image's life,
// and a controller made anew taking over what its predecessor left on the view.
#include "src/game/WidgetFixture.h"
#include "support/GameViewProbe.h"

#include "engine/ui/Text.h"
#include "modules/Authority/AuthorityController.h"
#include "modules/Authority/DialogAuthority.h"

#include <filesystem>

using nlohmann::json;

namespace {

class AuthorityPrompts : public WidgetFixture {
protected:
    void SetUp() override {
        dir = useTestResources("authority");
        WidgetFixture::SetUp();
    }
    void TearDown() override {
        WidgetFixture::TearDown();
        std::filesystem::remove_all(dir);
    }
    static void raise(int id, const json& payload = json::object()) {
        ko::event().dispatchEvent(id, payload);
    }
    std::shared_ptr<DialogAuthority> banner() const {
        return std::dynamic_pointer_cast<DialogAuthority>(view->getChildByName(DialogAuthority::NODE_NAME));
    }
    std::shared_ptr<eng::Node> refusal() const {
        return view->getChildByName(AuthorityController::REFUSE_NAME);
    }
    static std::string text(const std::shared_ptr<DialogAuthority>& b) { return b->label()->getString(); }

    std::filesystem::path dir;
};

} // namespace

TEST_F(AuthorityPrompts, TheBannerSlidesDownCountsTheWaitAndGoesAtZero) {
    view->initAuthority(1);
    ASSERT_NE(probe(view)._Authority(), nullptr);
    EXPECT_EQ(probe(view)._Authority()->node(), view);
    const float top = DialogAuthority::PANEL_START_Y * win().height / 1334.f;
    raise(ET::SHOW_AUTHORITY_REQUEST_DIALOG, {{"timer", 30}});
    const auto b = banner();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getLocalZOrder(), GameView::AUTHORITY_ZORDER);
    EXPECT_EQ(text(b), "Your buy-in waits for the room owner's approval: 30s");
    EXPECT_FLOAT_EQ(b->panel()->getPositionY(), top);
    EXPECT_FLOAT_EQ(b->panel()->getPositionX(), 0);
    run(0.2);
    EXPECT_FLOAT_EQ(b->panel()->getPositionY(), top - DialogAuthority::SLIDE);
    run(0.95); // 1.15 s
    EXPECT_EQ(b->secondsLeft(), 30);
    run(0.1); // 1.25 s: the first drop came at 1.2 s
    EXPECT_EQ(text(b), "Your buy-in waits for the room owner's approval: 29s");
    run(28.9); // 30.15 s
    EXPECT_EQ(b->secondsLeft(), 1);
    EXPECT_NE(banner(), nullptr);
    run(0.1); // 30.25 s
    EXPECT_EQ(banner(), nullptr);
    EXPECT_EQ(b->getParent(), nullptr);
    EXPECT_EQ(probe(view)._Authority()->requestDialog(), nullptr) << "the banner left through its controller";
    raise(ET::HIDE_AUTHORITY_REQUEST_DIALOG); // nothing left to hide
    EXPECT_EQ(banner(), nullptr);
}

TEST_F(AuthorityPrompts, ANewRequestReplacesTheBannerAndHideOrNoTimeRemovesIt) {
    view->initAuthority(1);
    raise(ET::SHOW_AUTHORITY_REQUEST_DIALOG, {{"timer", 30}});
    const auto first = banner();
    run(5.3);
    raise(ET::SHOW_AUTHORITY_REQUEST_DIALOG, {{"timer", 10}});
    const auto second = banner();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(second->secondsLeft(), 10) << "starts again from its own timer";
    int banners = 0;
    for (const auto& child : view->getChildren()) {
        banners += child->getName() == DialogAuthority::NODE_NAME;
    }
    EXPECT_EQ(banners, 1);
    raise(ET::HIDE_AUTHORITY_REQUEST_DIALOG);
    EXPECT_EQ(banner(), nullptr);
    raise(ET::HIDE_AUTHORITY_REQUEST_DIALOG);

    for (const json& timer : {json(0), json(-5), json("12"), json()}) {
        raise(ET::SHOW_AUTHORITY_REQUEST_DIALOG, {{"timer", timer}});
        EXPECT_EQ(banner(), nullptr) << timer << ": no banner stays without time";
    }
    raise(ET::SHOW_AUTHORITY_REQUEST_DIALOG, json("not a table"));
    EXPECT_EQ(banner(), nullptr);
}

TEST_F(AuthorityPrompts, TheRefusalImageGrowsStaysFadesAndOnlyOneShowsAtATime) {
    view->initAuthority(1);
    raise(ET::SHOW_AUTHORITY_REFUSE_DIALOG);
    const auto image = refusal();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getLocalZOrder(), GameView::AUTHORITY_REFUSE_ORDER);
    EXPECT_FLOAT_EQ(image->getPositionX(), win().width / 2);
    EXPECT_FLOAT_EQ(image->getPositionY(), GameView::AUTHORITY_REFUSE_HEIGHT * win().height / 1334.f);
    EXPECT_FLOAT_EQ(image->getScaleX(), 0);
    run(0.2);
    EXPECT_FLOAT_EQ(image->getScaleX(), 1);
    raise(ET::SHOW_AUTHORITY_REFUSE_DIALOG);
    EXPECT_EQ(refusal(), image) << "ignored while one is up";
    run(2.0);
    EXPECT_EQ(image->getOpacity(), 255);
    run(0.1);
    EXPECT_LT(image->getOpacity(), 255);
    run(0.15); // 2.45 s
    EXPECT_EQ(refusal(), nullptr);
    raise(ET::SHOW_AUTHORITY_REFUSE_DIALOG);
    ASSERT_NE(refusal(), nullptr) << "a new refusal once the last one has gone";
    raise(ET::HIDE_AUTHORITY_REFUSE_DIALOG);
    EXPECT_EQ(refusal(), nullptr);

    // Once the table view is gone the prompts do nothing.
    view->removeFromParent(true);
    raise(ET::SHOW_AUTHORITY_REFUSE_DIALOG);
    raise(ET::SHOW_AUTHORITY_REQUEST_DIALOG, {{"timer", 30}});
    EXPECT_EQ(view->getChildrenCount(), 0u);
}

// A controller made anew (an own entry, a desk-settings push) takes over the banner and the refusal
// image left on the view: the events still reach them, and the banner still ends through a controller.
TEST_F(AuthorityPrompts, AControllerMadeAnewTakesOverWhatItsPredecessorLeft) {
    view->initAuthority(1);
    const auto before = probe(view)._Authority();
    raise(ET::SHOW_AUTHORITY_REQUEST_DIALOG, {{"timer", 3}});
    raise(ET::SHOW_AUTHORITY_REFUSE_DIALOG);
    run(0.5);
    view->initAuthority(1);
    ASSERT_NE(probe(view)._Authority(), before);
    EXPECT_EQ(probe(view)._Authority()->requestDialog(), banner());
    EXPECT_EQ(probe(view)._Authority()->refuseImage(), refusal());
    raise(ET::SHOW_AUTHORITY_REFUSE_DIALOG);
    int images = 0;
    for (const auto& child : view->getChildren()) {
        images += child->getName() == AuthorityController::REFUSE_NAME;
    }
    EXPECT_EQ(images, 1) << "the image already up still holds off another";
    raise(ET::HIDE_AUTHORITY_REQUEST_DIALOG);
    EXPECT_EQ(banner(), nullptr) << "the new controller hides its predecessor's banner";

    // A banner that runs out after its controller was replaced ends through the new one.
    raise(ET::SHOW_AUTHORITY_REQUEST_DIALOG, {{"timer", 2}});
    const auto counting = banner();
    view->initAuthority(1);
    run(2.3);
    EXPECT_EQ(counting->getParent(), nullptr);
    EXPECT_EQ(probe(view)._Authority()->requestDialog(), nullptr);
    raise(ET::HIDE_AUTHORITY_REQUEST_DIALOG);

    // A desk that no longer needs approval makes no controller; the last one made still answers.
    raise(ET::SHOW_AUTHORITY_REQUEST_DIALOG, {{"timer", 30}});
    view->initAuthority(0);
    EXPECT_EQ(probe(view)._Authority(), nullptr);
    raise(ET::HIDE_AUTHORITY_REQUEST_DIALOG);
    EXPECT_EQ(banner(), nullptr);
}

// A banner whose controller is gone altogether ends by itself.
TEST_F(AuthorityPrompts, ABannerWithoutAControllerRemovesItselfAtZero) {
    auto banner = DialogAuthority::create();
    view->addChild(banner, GameView::AUTHORITY_ZORDER);
    {
        auto owner = std::make_shared<AuthorityController>(view);
        banner->setOwner(owner);
    }
    banner->initWithData(1);
    run(1.25);
    EXPECT_EQ(banner->getParent(), nullptr);
}
