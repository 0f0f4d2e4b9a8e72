// The popups over the table (src/modules/dialog/), a map. A popup opens by name through the popup
// registry (DialogController: OPEN_VIEW_DIALOG {name, data, zorder}) on the root layer DialogLayer and
// closes only through it (REMOVE_VIEW_DIALOG {name}); REMOVE_ALL_POPUP_WINDOW closes every popup when
// the table goes, so that none acts on the next desk.
//
// The rules every popup here keeps, said once: it reads the desk model as const (deskModel()) and the
// own account and configuration, and never writes them; a popup whose moment changes the model asks
// the table's host (tableHost(), a GameViewHost) at the moment the host lists: the buy-in popup's
// updateMyDeskChips when its information arrives. It registers no push events; the registry sends the
// requests whose answers a popup shows (GET_SUPPLY_CHIPS_INFO, the player card's profile), and a popup
// that sends its own request drops the answer once it is closed.
//
// Files:
//   DialogController.h  the registry: names, factories, z-orders, the events it owns
//   DialogNames.h       the popup names and the room owner's layer names, one definition
//   DialogPopup.h       the base: layout loading, the pop-in, the backdrop's close
//   DialogView.h        "dialog", the confirmation with two buttons
//   DialogSetting.h     "setting", the in-desk switches
//   StraddleSetView.h   "straddle", the straddle offer
//   SupplyInDesk.h      "supply", the buy-in and top-up popup, over SupplySlider.h (its pure values)
//   GamerInDesk.h       "gamer", the player card
//   ShareInDesk.h       "share", the share sheet, over ShareContent.h (the share card and the share)
#pragma once
