// The table's widgets (src/modules/game/components/), a map. Each widget lives on the table view
// (GameView) or on one of its seats, is made by the view or by the widget that holds it, and dies with
// its node: no callback of a widget runs after its node is removed.
//
// The rules every widget here keeps, said once: it reads the desk model as const (deskModel()) and
// the own account and configuration, and never writes them; it registers no push events (the table
// controller owns them all) and raises only the intention events its header lists. A widget whose
// moment changes the model asks the view's host (GameViewHost): the menu (setSelfExit,
// updateMyDeskChips, updateQueryDeskInfo), the action bar (setConfirmFoldFlag), the pre-action boxes
// (clearOpActive) and the pot heaps (removeSettleEntry, markPotBilled). A widget that changes the
// view's own state calls the view's named operation (the action bar: setMyselfOperator, setIsTip).
//
// Files:
//   Card.h            the one playing-card widget (hole cards, community cards, panel cards)
//   DeskCards.h       the community-card row, the boards run several times and the rest of the board
//   Dealer.h          the dealer marker
//   TotalChipsLabel.h the pot label; AmountText.h writes an amount the table's way
//   SpecialStyle.h    the celebration effects of a strong hand
//   Menu.h            the in-game menu; LockDesk.h the desk lock dialog
//   DeviceStatus.h    the battery and clock strip
//   GameUICheck.h     the self-check of what the table shows against the model
//   button/           the own action bar (GameMyBtn with BetButton, BetTipsBar, ActionBarAmounts and
//                     RaiseSliderScale, its pure values), the pre-action boxes (GameOtherBtn over
//                     CBoxButton), the time-bank button (CallTime), the sit-down button (UserSeatBtn)
//                     and the plain button wrapper (IButton)
//   chip/             a chip stack (Chip), the pot heaps (GameChipHeaps), a seat's chip heap and the
//                     lift of the own cards (UserChipHeap)
//   user/             a seat (User: User.cpp, UserCards.cpp, UserBets.cpp, UserTimer.cpp), the own seat
//                     (MySelfUser), its status line (UserStatusNode), all-in mark (UserAllIn), show-card
//                     eyes (UserLightCards), chat pops (UserDisplay) and the invite button on an empty
//                     seat (UserInviteBtn)
#pragma once
