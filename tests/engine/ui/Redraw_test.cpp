// The widgets' own looks mark the picture out of date (Redraw) when they change, and not when set
// to what they already show: the bar's and the slider's percent, a panel's background colour and
// clipping, an image's picture, a text, a button's state and title.
#include <functional>
#include <memory>

#include "UiTestScene.h"
#include "engine/core/Redraw.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

using namespace eng;
using namespace eng::ui;

class WidgetRedraw : public UiTestScene {};

TEST_F(WidgetRedraw, EachLookChangedMarksTheFrameAndTheSameLookAgainDoesNot) {
    auto bar = LoadingBar::create("", 20.f);
    auto slider = Slider::create();
    auto panel = Layout::create();
    auto image = ImageView::create();
    auto text = Text::create("Pot 100", "", 20);
    auto button = Button::create();
    for (const auto& w :
         {std::shared_ptr<Widget>(bar), std::shared_ptr<Widget>(slider), std::shared_ptr<Widget>(panel),
          std::shared_ptr<Widget>(image), std::shared_ptr<Widget>(text), std::shared_ptr<Widget>(button)}) {
        w->setContentSize(Size(100, 40));
        scene->addChild(w);
    }
    const struct {
        const char* what;
        std::function<void()> change;
    } rows[] = {
        {"bar percent", [&] { bar->setPercent(60.f); }},
        {"bar direction", [&] { bar->setDirection(LoadingBar::Direction::RIGHT); }},
        {"slider percent", [&] { slider->setPercent(30.f); }},
        {"panel background colour", [&] { panel->setBackGroundColor(Color3B(10, 90, 40)); }},
        {"panel background opacity", [&] { panel->setBackGroundColorOpacity(100); }},
        {"panel clipping", [&] { panel->setClippingEnabled(true); }},
        {"image picture", [&] { image->loadTexture("ui/missing_picture.png"); }},
        {"text", [&] { text->setString("Pot 200"); }},
        {"text colour", [&] { text->setTextColor(Color4B(255, 0, 0, 255)); }},
        {"button disabled", [&] { button->setBright(false); }},
        {"button title", [&] { button->setTitleText("Call"); }},
    };
    tick(1.f / 60);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Redraw::take();
        row.change();
        EXPECT_TRUE(Redraw::take());
        row.change();
        EXPECT_FALSE(Redraw::take());
    }
}
