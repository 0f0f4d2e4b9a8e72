// DialogNames: the names by which the table opens popups over itself (OPEN_VIEW_DIALOG {name, data,
// zorder}, REMOVE_VIEW_DIALOG {name}), and the names of the room owner's layers on the table view
// (SHOW_HOUSEHOLDER_LAYER {name}). One definition for the registries and every caller; the texts are
// the system's own. Header-only.
#pragma once

namespace DialogName {
inline constexpr const char* dialog = "dialog";     // confirmation {content, sureCb}
inline constexpr const char* gamer = "gamer";       // a player's card {uin, openid}
inline constexpr const char* setting = "setting";   // in-desk settings
inline constexpr const char* share = "share";       // the share sheet
inline constexpr const char* straddle = "straddle"; // the straddle offer
inline constexpr const char* supply = "supply";     // buy-in and top-up {seatId}
// REMOVE_VIEW_DIALOG with this name closes every open popup.
inline constexpr const char* all = "all";
} // namespace DialogName

namespace HouseHolderLayer {
inline constexpr const char* houseHolderMain = "houseHolderMain";           // the desk information layer
inline constexpr const char* houseHolderSet = "houseHolderSet";             // the owner's desk settings
inline constexpr const char* houseHolderPauseGame = "houseHolderPauseGame"; // nothing opens it
} // namespace HouseHolderLayer
