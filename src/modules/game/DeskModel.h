// deskModel(): the desk model (`Cache.desk`) as the table view, its widgets, the popups and the
// overlay see it: read-only. The table controller is its one writer (it applies every push before it
// calls a view); a view whose choreography changes the model asks the table's host (GameViewHost) at
// the moment the host lists. The layering test holds every file of src/modules/ but the controllers
// to this header, so a write from a view does not compile. Before the stores made a desk (no maker
// installed) the model is an empty desk that nothing writes. The reference is valid until the stores
// are made anew (Cache::reset): take it again in each handler rather than keeping it. Frame-loop
// thread only.
#pragma once

#include <memory>

class Desk;
class GameViewHost;

const Desk& deskModel();

// The current model as an identity only (no reads through it): tells the model of one run of the
// stores from the next one's. Empty before the stores made a desk.
std::weak_ptr<const Desk> deskModelIdentity();

// The host of the table view on the game layer, for a popup or the overlay, which the view does not
// own; nothing while no table view is shown. The table's widgets ask their view's host() instead.
std::shared_ptr<GameViewHost> tableHost();
