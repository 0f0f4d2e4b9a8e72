// The insurance pool's six panels as drawn on the dialog layer, against golden pictures (software
// renderer): the purchase with its outs folded out, the waiting notice, the pool list of a run pool,
// the insurer's panel, a top-up with its three caption pairs and the rules.
#include "SecureFixture.h"

#include "engine/ui/Button.h"
#include "modules/Insurance/SecureBuy.h"

#include "support/GoldenImage.h"

class SecurePicture : public SecureFixture {
protected:
    void SetUp() override {
        SecureFixture::SetUp();
        node = eng::ui::Widget::create();
        auto button = eng::ui::Button::create();
        button->setName("btn_insurance");
        node->addChild(button);
        view->addChild(node);
        c = std::make_shared<SecureController>(SecureController::Params{node, view, 1, 1, 1});
    }
    void expect(const std::string& name) {
        golden::expectMatches(scene, "tests/src/Insurance/golden/" + name + ".png", "secure_" + name, 375,
                              667);
        c->resetInit();
    }
    std::shared_ptr<eng::ui::Widget> node;
    std::shared_ptr<SecureController> c;
};

TEST_F(SecurePicture, TheSixPanels) {
    c->addBuyLayer(offer(11));
    const auto buy = c->getBuyLayer();
    const auto down = buy->widget<eng::ui::Widget>("btn_down");
    const auto s = down->getContentSize();
    eng::Director::getInstance()->injectTap(down->convertToWorldSpace({s.width / 2, s.height / 2}));
    run(0.3);
    expect("buy");
    c->addTipsLayer(offer());
    expect("tips");
    c->addListLayer(pool(4200, 5000, 1000));
    run(0.2);
    expect("list");
    c->addGivenLayer(pool(4200, 5000, 1000, kMe));
    expect("give");
    c->addSupplyLayer({{"flag", true}, {"model", pool(800, 500, 1000).toJson()}});
    expect("supply");
    c->addRulesLayer();
    expect("rule");
}
