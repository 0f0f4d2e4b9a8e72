// SeatFixture: the widget fixture with the seat templates of the table layout
// (res/ui/playgame/playGame_1.json: "left_user" and "right_user") and a desk whose seated players the
// tests add; the own uin is OWN (the harness's kMe). Seats are made as the table view makes them and
// put on a layer of the view.
#pragma once

#include "engine/ui/LayoutLoader.h"
#include "modules/game/components/user/MySelfUser.h"
#include "modules/game/components/user/User.h"
#include "res/config/GameStatus.h"
#include "src/game/WidgetFixture.h"

#include <fstream>
#include <sstream>

class SeatFixture : public WidgetFixture {
protected:
    static constexpr int64_t OWN = kMe;

    void SetUp() override {
        WidgetFixture::SetUp();
        std::ifstream in(std::string(std::getenv("TEXAS_SOURCE_DIR")) + "/res/" +
                         GameRes::path("gameViewJson"));
        std::stringstream text;
        text << in.rdbuf();
        templates = eng::ui::LayoutLoader::loadFromString(text.str(), GameRes::path("gameViewJson"));
        ASSERT_NE(templates, nullptr);
        layer = eng::Node::create();
        view->addChild(layer, 1);
    }

    std::shared_ptr<eng::Node> clone(const char* name) {
        return eng::ui::Widget::seekByName(templates, name)->clone();
    }
    // A seat at a design point, as the view makes it (points 1 to 5 from "left_user").
    std::shared_ptr<table::User> seat(int index, int point, int total = 9, eng::Vec2 at = {300, 500}) {
        auto s = table::User::create({clone(point <= 5 ? "left_user" : "right_user"), index, point, total});
        s->setPosition(at);
        layer->addChild(s);
        return s;
    }
    std::shared_ptr<table::MySelfUser> own(int total = 9, eng::Vec2 at = {310, 30}) {
        auto s = table::MySelfUser::create({clone("left_user"), 1, 1, total});
        s->setPosition(at);
        layer->addChild(s);
        return s;
    }
    // A seated player's record on the desk model.
    DeskUser& sit(int64_t uin, int64_t status, int64_t chips = 800) {
        DeskUser& u = desk()._user[uin];
        u.uin = uin;
        u.seatid = static_cast<int64_t>(desk()._currentList.size());
        u.status = status;
        u.chips = chips;
        u.nick = "player" + std::to_string(uin);
        if (std::find(desk()._currentList.begin(), desk()._currentList.end(), uin) ==
            desk()._currentList.end()) {
            desk()._currentList.push_back(uin);
        }
        return u;
    }

    std::shared_ptr<eng::ui::Widget> templates;
    std::shared_ptr<eng::Node> layer;
};
