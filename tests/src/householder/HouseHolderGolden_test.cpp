// The owner's layers drawn by the software renderer over the table felt, as a player sees them, and
// compared with their checked-in pictures (tests/src/householder/golden; TEXAS_UPDATE_GOLDEN=1
// rewrites them: look at them first). The table's own nodes are hidden, so that only the layer is
// judged.
#include "OwnerFixture.h"

#include "engine/render/Sprite.h"
#include "support/GoldenImage.h"

using nlohmann::json;
using tablefixture::kMe;

namespace {

class HouseHolderPicture : public OwnerFixture {
protected:
    void SetUp() override {
        OwnerFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        auto felt = eng::Sprite::create(GameRes::path("game_bg_portrait"));
        felt->setAnchorPoint({0, 0});
        scene->addChild(felt, -1);
    }
    // A desk with every line set: its start fixed in local time, so that the picture does not move.
    void enterDesk(int64_t master) {
        std::tm start{};
        start.tm_year = 2024 - 1900;
        start.tm_mon = 2;
        start.tm_mday = 5;
        start.tm_hour = 20;
        start.tm_min = 30;
        start.tm_isdst = -1;
        enterOwn({{"users", {user(kMe, 3, 1020, 500)}},
                  {"previous_bet", 2'000},
                  {"carry_min_multi", 2},
                  {"carry_max_multi", 6},
                  {"need_multiplecard", 1},
                  {"need_protocolpool", 0},
                  {"insurance", 1},
                  {"need_buyin_authority", 1},
                  {"cm_data",
                   {{"master_uin", master},
                    {"master_name", "Desk owner"},
                    {"last_time", 21'600},
                    {"begin_time", static_cast<int64_t>(std::mktime(&start))}}}});
    }
    void expectPicture(const std::string& name) {
        const auto v = game->gameView();
        for (const auto& child : v->getChildren()) {
            if (!std::dynamic_pointer_cast<HouseHolderView>(child)) {
                child->setVisible(false);
            }
        }
        ko::event().dispatchEvent(ET::HOUSEHOLDER_SET_GAME_LEFTTIME, std::string("05:59:58"));
        golden::expectMatches(scene, "tests/src/householder/golden/" + name + ".png", name, 375, 667);
    }
};

} // namespace

TEST_F(HouseHolderPicture, DeskInformationOfTheOwner) {
    enterDesk(kMe);
    show({{"name", HouseHolderLayer::houseHolderMain}});
    expectPicture("owner_info");
}

TEST_F(HouseHolderPicture, DeskInformationOfAGuest) {
    enterDesk(2001);
    show({{"name", HouseHolderLayer::houseHolderMain}});
    expectPicture("owner_info_guest");
}

TEST_F(HouseHolderPicture, DeskSettings) {
    Cache::instance().Config->deskdelay_sheets = {{1, 0, 0}, {3, 1, 10}, {4, 2, 20}};
    Cache::instance().user->data["gold"] = 1'234'567;
    enterDesk(kMe);
    show({{"name", HouseHolderLayer::houseHolderMain}});
    show({{"name", HouseHolderLayer::houseHolderSet}, {"remainTime", "05:59:58"}});
    const auto s = layer<HouseHolderSet>(HouseHolderLayer::houseHolderSet);
    ASSERT_TRUE(s);
    s->chooseOffer(0.5);
    s->setSwitch(HouseHolderSet::ENTER, 1);
    expectPicture("owner_settings");
}
