/*
 * Fills a list with one title-over-content item per rule entry and wires the ways to close the
 * panel. create makes the object first and runs build afterwards, so a failed layout load still
 * returns a panel, just one without items or close handlers. The entries are read from the text
 * table at build time and nothing is kept in the object.
 */
#include "modules/Insurance/SecureRule.h"

#include "engine/render/Label.h"
#include "engine/ui/ListView.h"
#include "res/GameRes.h"
#include "res/GameTxt.h"

namespace {

constexpr float kTitleFont = 25;
constexpr float kContentFont = 20;
constexpr eng::Color3B kContent{180, 180, 180};
constexpr float kLeft = 15;

// A non-object entry, a missing key or a non-string value gives an empty text, so a malformed
// entry still gets its item instead of stopping the loop.
std::string textOf(const nlohmann::json& entry, const char* key) {
    return entry.is_object() && entry.contains(key) && entry[key].is_string() ? entry[key].get<std::string>()
                                                                              : std::string();
}

} // namespace

std::shared_ptr<SecureRule> SecureRule::create() {
    auto panel = std::make_shared<SecureRule>();
    panel->build();
    return panel;
}

SecureRule::SecureRule() : SecurePanel("rule") {}

void SecureRule::build() {
    if (!loadLayout("gameSecureRuleJson", "panel_bg", BODY_Y)) {
        return;
    }
    const auto list = widget<eng::ui::ListView>("note_listview");
    if (list) {
        list->removeAllItems();
        const std::string font = GameRes::path("font1");
        const nlohmann::json& rules = GameTxt::table().raw("secure_List");
        // A value that is not an array is replaced by an empty one, which leaves the list without
        // items.
        for (const auto& entry : rules.is_array() ? rules : nlohmann::json::array()) {
            const std::string t = textOf(entry, "t");
            const std::string c = textOf(entry, "c");
            // Height 0 lets the text wrap at the given width and grow downwards, so the heights
            // can be read only after both labels are made.
            auto title = eng::Label::createWithSystemFont(t, font, kTitleFont, {TEXT_WIDTH, 0},
                                                          eng::TextHAlignment::LEFT);
            auto content = eng::Label::createWithSystemFont(c, font, kContentFont, {TEXT_WIDTH, 0},
                                                            eng::TextHAlignment::LEFT);
            content->setColor(kContent);
            const float th = title->getContentSize().height;
            const float ch = content->getContentSize().height;
            auto item = eng::ui::Widget::create();
            // The y axis points up. With th 30 and ch 60 the item is 140 high: the title spans 110
            // to 140, the content hangs from 100 down to 40, which leaves a gap of 10 between them
            // and 40 below.
            item->setContentSize({ITEM_WIDTH, th + ch + 50});
            title->setAnchorPoint({0, 0});
            title->setPosition(kLeft, ch + 50);
            content->setAnchorPoint({0, 1});
            content->setPosition(kLeft, ch + 40);
            item->addChild(title);
            item->addChild(content);
            list->pushBackCustomItem(item);
        }
    }
    onTap("btn_back", [this] {
        if (getParent()) {
            removeFromParent(true);
        }
    });
    closeOnBackground();
}
