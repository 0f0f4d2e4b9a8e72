// ViewRestFixture: the bare table view of WidgetFixture with a recording host (FakeGameViewHost) and a
// small layout of its own holding the widgets the menu, the chat buttons, the time bank and the
// owner's approval button are found by ("bnt_menu", "bnt_chat_audio", "bnt_chat_text",
// "bnt_chat_face", "pan_calltime", "btn_authority"), each a touchable 100 x 100 widget; `seat` adds a
// seat widget at a screen index. Panels made during a test through `recordPanel` fakes are forgotten
// at the end.
#pragma once

#include "WidgetFixture.h"
#include "support/FakeGameViewHost.h"

#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "modules/game/components/user/User.h"
#include "modules/game/oxacomponents/InDeskPanel.h"

#include <string>
#include <vector>

// A panel that records what the host asks of it.
class RecordingPanel : public InDeskPanel {
public:
    std::vector<std::string> calls;
    void update(int row) override { calls.push_back("update " + std::to_string(row)); }
    void update(const Reader&) override { calls.push_back("update answer"); }
    void updatePageByGame(const Reader&) override { calls.push_back("updatePageByGame"); }
    void updateWithData(const nlohmann::json& data) override {
        calls.push_back("updateWithData " + data.dump());
    }
    void updateShareBtn() override { calls.push_back("updateShareBtn"); }
    void remove() override {
        calls.push_back("remove");
        InDeskPanel::remove();
    }
};

class ViewRestFixture : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        host = std::make_shared<FakeGameViewHost>();
        view->setHost(host);
        view->winSize = win();
        auto root = eng::ui::Layout::create();
        root->setContentSize(win());
        const struct {
            const char* name;
            float x, y;
        } widgets[] = {{"bnt_menu", 0, 1200},     {"bnt_chat_audio", 0, 0},   {"bnt_chat_text", 120, 0},
                       {"bnt_chat_face", 240, 0}, {"pan_calltime", 600, 300}, {"btn_authority", 830, 190}};
        for (const auto& w : widgets) {
            auto b = eng::ui::Button::create();
            b->setName(w.name);
            b->setAnchorPoint({0, 0});
            b->setContentSize({100, 100});
            b->setPosition(w.x, w.y);
            root->addChild(b);
        }
        view->gui = root;
        view->addChild(root);
    }
    void TearDown() override {
        for (const char* name : InDeskPanelName::all) {
            InDeskPanel::setFactory(name, nullptr);
        }
        WidgetFixture::TearDown();
    }

    // The fake that the host makes for that name from now on.
    std::shared_ptr<RecordingPanel> recordPanel(const char* name) {
        auto panel = std::make_shared<RecordingPanel>();
        InDeskPanel::setFactory(name, [panel] { return panel; });
        return panel;
    }
    // A visible seat widget at a screen index, placed at `at`.
    std::shared_ptr<table::User> seat(int index, eng::Vec2 at, int hashIndex = 1) {
        auto s = table::User::create({nullptr, index, hashIndex, 9});
        s->setPosition(at);
        s->setVisible(true);
        view->addChild(s);
        view->_rightUsers[index] = s;
        return s;
    }

    std::shared_ptr<FakeGameViewHost> host;
};
