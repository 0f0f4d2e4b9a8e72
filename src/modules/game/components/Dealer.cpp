/*
 * Makes the marker: a named node that takes its size from the single sprite it holds.
 */
#include "modules/game/components/Dealer.h"

#include "engine/render/Sprite.h"
#include "res/GameRes.h"

namespace table {

std::shared_ptr<Dealer> Dealer::create() {
    auto dealer = std::make_shared<Dealer>();
    dealer->setName(TAG);
    auto sprite = eng::Sprite::create(GameRes::path("dealer"));
    const eng::Size size = sprite->getContentSize();
    dealer->width = size.width;
    dealer->height = size.height;
    dealer->setContentSize(size);
    // Half the node's size puts the sprite at its middle.
    sprite->setPosition(size.width / 2, size.height / 2);
    dealer->addChild(sprite);
    return dealer;
}

} // namespace table
