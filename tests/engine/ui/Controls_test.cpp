// Slider, CheckBox, LoadingBar and TextField driven as the player would.
#include "UiTestScene.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextField.h"

using namespace eng;
using namespace eng::ui;

class ControlsTest : public UiTestScene {};

TEST_F(ControlsTest, SliderFollowsInjectedTouches) {
    auto slider = Slider::create();
    slider->setContentSize({400, 40});
    slider->setPosition(300, 500); // spans x 100..500
    scene->addChild(slider);
    std::vector<std::pair<Slider::EventType, float>> seen;
    // Stores the percent as it stands during the callback, so the order of event and value change
    // can be checked too.
    slider->addEventListener([&](Slider* s, Slider::EventType t) { seen.emplace_back(t, s->getPercent()); });

    using E = Slider::EventType;
    ASSERT_TRUE(director().injectTouchBegan({200, 500}));
    // The bar starts at x = 100 and is 400 wide, so a touch at 200 gives (200 - 100) / 400 = 25
    // percent.
    EXPECT_FLOAT_EQ(slider->getPercent(), 25.f);
    director().injectTouchMoved({400, 530}); // off the bar vertically: still followed
    EXPECT_FLOAT_EQ(slider->getPercent(), 75.f);
    // Beyond the right end, (900 - 100) / 400 would be 200 percent, so the value stops at 100; to
    // the left of the bar it stops at 0.
    director().injectTouchMoved({900, 500});
    EXPECT_FLOAT_EQ(slider->getPercent(), 100.f);
    director().injectTouchMoved({-50, 500});
    EXPECT_FLOAT_EQ(slider->getPercent(), 0.f);
    director().injectTouchEnded({-50, 500});
    // The first entry carries 0 because the ball-down event comes before the value jumps to the
    // touch. The release repeats the last value and adds no change event.
    std::vector<std::pair<E, float>> expected{
        {E::ON_SLIDEBALL_DOWN, 0.f},       {E::ON_PERCENTAGE_CHANGED, 25.f}, {E::ON_PERCENTAGE_CHANGED, 75.f},
        {E::ON_PERCENTAGE_CHANGED, 100.f}, {E::ON_PERCENTAGE_CHANGED, 0.f},  {E::ON_SLIDEBALL_UP, 0.f}};
    EXPECT_EQ(seen, expected);

    seen.clear();
    slider->setPercent(140.f); // code: clamped, not reported
    EXPECT_FLOAT_EQ(slider->getPercent(), 100.f);
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(director().injectTouchBegan({300, 700})); // outside
    slider->setEnabled(false);
    // This point lies on the bar, so only the disabled state can refuse the touch.
    EXPECT_FALSE(director().injectTouchBegan({300, 500}));
}

TEST_F(ControlsTest, CheckBoxTogglesOnTapAndReports) {
    auto box = CheckBox::create();
    box->setContentSize({50, 50});
    box->setPosition(100, 100);
    scene->addChild(box);
    std::vector<CheckBox::EventType> seen;
    box->addEventListener([&](CheckBox*, CheckBox::EventType t) { seen.push_back(t); });
    director().injectTap({100, 100});
    EXPECT_TRUE(box->isSelected());
    director().injectTap({100, 100});
    EXPECT_FALSE(box->isSelected());
    director().injectTouchBegan({100, 100});
    director().injectTouchMoved({300, 300});
    director().injectTouchEnded({300, 300}); // ended outside: no toggle
    EXPECT_FALSE(box->isSelected());
    box->setSelected(true); // code: no event
    // Two events for two taps: neither the touch that ended outside nor the call from code adds
    // one.
    EXPECT_EQ(seen, (std::vector<CheckBox::EventType>{CheckBox::EventType::SELECTED,
                                                      CheckBox::EventType::UNSELECTED}));
}

TEST_F(ControlsTest, LoadingBarPercentIsClamped) {
    // A fraction is kept as given, while values outside 0 to 100 move to the nearer end.
    auto bar = LoadingBar::create("", 40.5f);
    EXPECT_FLOAT_EQ(bar->getPercent(), 40.5f);
    bar->setPercent(-3.f);
    EXPECT_FLOAT_EQ(bar->getPercent(), 0.f);
    bar->setPercent(250.f);
    EXPECT_FLOAT_EQ(bar->getPercent(), 100.f);
}

TEST_F(ControlsTest, TextFieldTextRules) {
    auto tf = TextField::create("placeholder");
    tf->setPosition(200, 200);
    scene->addChild(tf);
    std::vector<TextField::EventType> seen;
    tf->addEventListener([&](TextField*, TextField::EventType t) { seen.push_back(t); });
    EXPECT_EQ(tf->getDisplayedString(), "placeholder");

    tf->insertText("ignored"); // not attached: the keyboard is not on this field
    EXPECT_EQ(tf->getString(), "");

    tf->setMaxLengthEnabled(true);
    tf->setMaxLength(4);
    director().injectTap({200, 200}); // a tap attaches
    ASSERT_TRUE(tf->isAttachedWithIME());
    EXPECT_EQ(TextField::getAttached(), tf);
    tf->insertText("牌桌abc"); // characters, not bytes
    // The limit of 4 counts characters: the text has five in nine bytes, so both Chinese
    // characters and "ab" fit and "c" is cut.
    EXPECT_EQ(tf->getString(), "牌桌ab");
    tf->insertText("d"); // full: nothing changes, nothing reported
    tf->deleteBackward();
    // Had the "d" been stored, this delete would have removed it and left the "b".
    EXPECT_EQ(tf->getString(), "牌桌a");
    tf->deleteBackward();
    tf->deleteBackward();
    // The second of these deletes removes a whole three-byte character; taking one byte would
    // leave broken UTF-8.
    EXPECT_EQ(tf->getString(), "牌");
    tf->setPasswordEnabled(true);
    EXPECT_EQ(tf->getDisplayedString(), "*");
    tf->insertText("x\nmore"); // the done key ends the input; what follows it is dropped
    EXPECT_EQ(tf->getString(), "牌x");
    // One star for each character, not byte: two characters in four bytes show as two stars.
    EXPECT_EQ(tf->getDisplayedString(), "**");
    EXPECT_FALSE(tf->isAttachedWithIME());
    using E = TextField::EventType;
    // The insert before attaching and the one into the full field leave no event. The text with
    // the line break gives one insert, then the detach.
    EXPECT_EQ(seen,
              (std::vector<E>{E::ATTACH_WITH_IME, E::INSERT_TEXT, E::DELETE_BACKWARD, E::DELETE_BACKWARD,
                              E::DELETE_BACKWARD, E::INSERT_TEXT, E::DETACH_WITH_IME}));

    tf->setString("123456789");
    // The length limit holds for text set by code as well, so nine digits are cut to four.
    EXPECT_EQ(tf->getString(), "1234");
    // One field at a time holds the keyboard.
    auto other = TextField::create();
    scene->addChild(other);
    tf->attachWithIME();
    // Attaching the second field must detach the first without a call on it.
    other->attachWithIME();
    EXPECT_FALSE(tf->isAttachedWithIME());
    EXPECT_TRUE(other->isAttachedWithIME());
}
