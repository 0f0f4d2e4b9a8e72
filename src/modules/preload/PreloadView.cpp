/*
 * Warms up layouts one at a time on a chain of delayed actions. Entering the view starts the
 * chain, and each step takes one key off keys_, builds its node, discards it and schedules the
 * next step. When no key is left, the step announces the end instead, so three keys take four
 * delays, about 0.8 s in all.
 */
#include "modules/preload/PreloadView.h"

#include "core/ET.h"
#include "core/LayerManager.h"
#include "engine/core/Actions.h"
#include "framework/Ko.h"
#include "res/GameRes.h"

namespace {
PreloadView::LayoutBuilder& builder() {
    // Shared by every PreloadView, so a builder set before any view exists is still found.
    static PreloadView::LayoutBuilder b;
    return b;
}
} // namespace

void PreloadView::setLayoutBuilder(LayoutBuilder b) {
    builder() = std::move(b);
}

PreloadView::PreloadView() : keys_{"globalPromit", "gameViewJson", "gameChatJson"} {}

std::shared_ptr<eng::Node> PreloadView::getRoot() {
    return LayerManager::get().PreloadLayer;
}

void PreloadView::enter() {
    View::enter();
    next();
}

void PreloadView::next() {
    // The action belongs to the view, so a strong pointer in its callback would make the two keep
    // each other alive.
    std::weak_ptr<PreloadView> self = sharedAs<PreloadView>();
    runAction(eng::Sequence::create(eng::DelayTime::create(STEP_SECONDS), eng::CallFunc::create([self] {
                                        const auto v = self.lock();
                                        if (!v) {
                                            return;
                                        }
                                        if (v->keys_.empty()) {
                                            ko::event().dispatchEvent(ET::PRELOAD_JSON_END);
                                            return;
                                        }
                                        // Keys are taken from the back, which makes "gameViewJson"
                                        // the first one built.
                                        const std::string key = v->keys_.back();
                                        v->keys_.pop_back();
                                        auto node =
                                            builder() ? builder()(GameRes::path(key)) : eng::Node::create();
                                        // A builder may return nothing; that key is skipped and
                                        // the chain continues.
                                        if (node) {
                                            v->addChild(node);
                                            node->removeFromParent(true);
                                        }
                                        v->next();
                                    })));
}
