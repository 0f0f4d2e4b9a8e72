/*
 * Keeps the scene's root layers and answers whether something is covering the game. init() starts
 * from a blank manager and builds all five layers, while initAfter() replaces four of them and
 * leaves GameLayer and its content as they are. The layers are plain window-sized nodes, and the
 * z-orders given to DialogLayer and Global set them apart from the three at 0. Covers are held
 * weakly in a list of their own, which coverShown() reads together with the children of
 * DialogLayer.
 */
#include "core/LayerManager.h"

#include "engine/core/Director.h"
#include "framework/log/Log.h"

namespace {
// The name and size are set here because a plain node is given neither by this code otherwise.
std::shared_ptr<eng::Node> makeLayer(const char* name) {
    auto layer = eng::Node::create();
    layer->setName(name);
    layer->setContentSize(eng::Director::getInstance()->getWinSize());
    return layer;
}
} // namespace

// The one instance is made on first use and lives until the program ends.
LayerManager& LayerManager::get() {
    static LayerManager m;
    return m;
}

// Assigns over the same object, so references obtained from get() stay valid and see the blank
// state. The manager lets go of its layers but does not detach them from their scene.
void LayerManager::reset() {
    get() = LayerManager{};
}

// The scene must not be null. Wiping the object first drops the old layers and the registered
// covers, so covers have to be added again after this call. Old layers are only let go of, not
// removed from their parent, unlike in removeAfterInit().
void LayerManager::init(const std::shared_ptr<eng::Node>& scene) {
    *this = LayerManager{};
    _root = scene;
    PreloadLayer = makeLayer("PreloadLayer");
    GameLayer = makeLayer("GameLayer");
    EffectLayer = makeLayer("EffectLayer");
    DialogLayer = makeLayer("DialogLayer");
    Global = makeLayer("Global");
    scene->addChild(PreloadLayer, 0);
    scene->addChild(GameLayer, 0);
    scene->addChild(EffectLayer, 0);
    scene->addChild(DialogLayer, DIALOG_Z);
    scene->addChild(Global, GLOBAL_Z);
    // Runs once the layers exist and are attached. initAfter() does not call it again.
    registerLayerEvent();
    logd("root layers built", TAG);
}

// Detaches and forgets the layers that initAfter() is about to rebuild; GameLayer is left out on
// purpose, so the game content survives. The covers list is not touched either.
void LayerManager::removeAfterInit() {
    // The loop goes over addresses of the members, so that reset() empties the members themselves
    // and not copies of them.
    for (auto* layer : {&PreloadLayer, &EffectLayer, &DialogLayer, &Global}) {
        // An empty layer is skipped, which allows a call before init() or twice in a row.
        if (*layer) {
            (*layer)->removeFromParent(true);
            // Detaching alone would leave the manager holding the old node; clearing the member
            // also makes coverShown() skip a missing DialogLayer.
            layer->reset();
        }
    }
}

// The old four go first, otherwise their nodes would stay in the scene beside the new ones.
// GameLayer is not added here, so it remains under the parent it already had. The scene must not
// be null.
void LayerManager::initAfter(const std::shared_ptr<eng::Node>& scene) {
    removeAfterInit();
    _root = scene;
    PreloadLayer = makeLayer("PreloadLayer");
    EffectLayer = makeLayer("EffectLayer");
    DialogLayer = makeLayer("DialogLayer");
    Global = makeLayer("Global");
    scene->addChild(PreloadLayer, 0);
    scene->addChild(EffectLayer, 0);
    scene->addChild(DialogLayer, DIALOG_Z);
    scene->addChild(Global, GLOBAL_Z);
}

// Registers a node that counts as covering while it is shown. It is held weakly, so its owner need
// not unregister it. A null node is ignored, and a node added twice is merely checked twice.
void LayerManager::addCover(const std::shared_ptr<eng::Node>& node) {
    if (node) {
        covers_.push_back(node);
    }
}

// True as soon as one registered cover or one direct child of DialogLayer is shown. Shown means
// running and visible in the whole tree, so a cover under a hidden parent does not count. Each
// call also prunes the list, so it changes covers_ although it reads like a plain query.
bool LayerManager::coverShown() {
    const auto shown = [](const eng::Node& node) { return node.isRunning() && node.isVisibleInTree(); };
    // Drops entries whose node has been destroyed; without this the list would grow with every
    // cover ever added. Hidden covers stay, since they may be shown again.
    std::erase_if(covers_, [](const std::weak_ptr<eng::Node>& w) { return w.expired(); });
    for (const auto& weak : covers_) {
        // lock() keeps the node alive while it is tested.
        if (const auto node = weak.lock(); node && shown(*node)) {
            return true;
        }
    }
    // DialogLayer is empty before init() and after removeAfterInit(), so only the registered
    // covers count then.
    if (DialogLayer) {
        // A popup placed directly in DialogLayer counts without being passed to addCover(). Only
        // the direct children are looked at, not the nodes inside them.
        for (const auto& popup : DialogLayer->getChildren()) {
            if (shown(*popup)) {
                return true;
            }
        }
    }
    return false;
}
