// LayerManager: the five root layers of the scene, bottom to top PreloadLayer, GameLayer, EffectLayer
// (z 0, in order of arrival), DialogLayer (z 2: popups) and Global (z 11: the overlay, and the node on
// which the utilities' delayed calls run, so they outlive every module view). The loading and update
// screen lies above them all at z 10001. One record per run of the entry (init rebuilds it); the
// scene owns the layers, this record only refers to them. It also knows what opens over the table, for
// the toasts to wait while it is shown: every child of DialogLayer (the popups) and each node given to
// addCover (the table's in-desk panels, its menu, the room owner's layers, the all-in panels, the
// rest-of-board offer that stands in the toasts' band), held weakly: a node removed or freed stops
// counting. Frame-loop thread only.
#pragma once

#include "engine/core/Node.h"

#include <memory>
#include <vector>

struct LayerManager {
    static constexpr const char* TAG = "layerManager";
    static constexpr int DIALOG_Z = 2;
    static constexpr int GLOBAL_Z = 11;
    static constexpr int UPDATE_Z = 10001;

    std::weak_ptr<eng::Node> _root;
    std::shared_ptr<eng::Node> PreloadLayer; // absent once the preload module has ended
    std::shared_ptr<eng::Node> GameLayer;
    std::shared_ptr<eng::Node> EffectLayer;
    std::shared_ptr<eng::Node> DialogLayer;
    std::shared_ptr<eng::Node> Global;

    // Builds the five layers on the scene.
    void init(const std::shared_ptr<eng::Node>& scene);
    // Does nothing.
    void registerLayerEvent() {}
    // Remove and rebuild every root layer but the game layer; nothing in the system calls them.
    void initAfter(const std::shared_ptr<eng::Node>& scene);
    void removeAfterInit();

    static LayerManager& get();
    // A fresh record for a new run.
    static void reset();

    // `node` opens over the table: while it is shown, toasts wait.
    void addCover(const std::shared_ptr<eng::Node>& node);
    // Whether a popup or a cover is shown: on the running scene and drawn (it and every ancestor
    // visible). Forgets the covers that are gone.
    bool coverShown();

private:
    std::vector<std::weak_ptr<eng::Node>> covers_;
};
