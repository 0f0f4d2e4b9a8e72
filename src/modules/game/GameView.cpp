// GameView: construction, layout and the seat points.
#include "modules/game/GameView.h"

#include "cache/Cache.h"
#include "cache/Desk.h"
#include "common/Util.h"
#include "core/ET.h"
#include "core/LayerManager.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"
#include "framework/Ko.h"
#include "framework/log/Log.h"
#include "framework/vc/ViewHandle.h"
#include "modules/game/DeskModel.h"
#include "modules/game/GameViewHost.h"
#include "modules/game/components/Card.h"
#include "modules/game/components/DeviceStatus.h"
#include "modules/game/components/button/GameOtherBtn.h"
#include "modules/game/components/button/UserSeatBtn.h"
#include "modules/game/components/chip/GameChipHeaps.h"
#include "modules/game/components/user/MySelfUser.h"
#include "modules/game/components/user/User.h"
#include "modules/game/components/user/UserInviteBtn.h"
#include "net/Net.h"
#include "platform/Platform.h"
#include "res/GameRes.h"
#include "res/config/CMD.h"
#include "res/config/GameStatus.h"

namespace {

// Adds a tap handler to a layout widget (nothing for a missing one).
void onTap(const std::shared_ptr<eng::ui::Widget>& widget, std::function<void()> fn) {
    if (widget) {
        widget->setTouchEnabled(true);
        // The widget keeps the handler for as long as it lives, so a handler that touches the view
        // has to be wrapped in a ViewHandle guard by the caller.
        widget->addClickEventListener([fn = std::move(fn)](eng::ui::Widget*) { fn(); });
    }
}

} // namespace

std::shared_ptr<GameView> GameView::create(const nlohmann::json& showParams,
                                           std::weak_ptr<GameViewHost> host) {
    // Construction is split in two because ctor uses shared_from_this, which needs an owning
    // pointer first. The host is set in between, since ctor already reports the game type and the
    // own seat index to it.
    auto view = View::make<GameView>();
    view->setHost(std::move(host));
    view->ctor(showParams);
    return view;
}

GameView::~GameView() = default;

std::shared_ptr<eng::Node> GameView::getRoot() {
    return LayerManager::get().GameLayer;
}

std::shared_ptr<eng::ui::Widget> GameView::seek(const std::string& name) const {
    // Gives null for an unknown name and also when the layout failed to load, so every caller has
    // to test the result.
    return gui ? eng::ui::Widget::seekByName(gui, name) : nullptr;
}

eng::Vec2 GameView::designPoint(float x, float y) const {
    // In a window of 1500 x 2668, twice the design size, the point (375, 780) becomes (750, 1560).
    return SeatGeometry::scaled({x, y}, winSize);
}

void GameView::ctor(const nlohmann::json& showParams) {
    // The window size must be known first, because designPoint and all the placement below scale
    // by it.
    winSize = eng::Director::getInstance()->getWinSize();
    seatLimit = SeatGeometry::DEFAULT_SEAT_LIMIT;
    geometry_.setSeatLimit(seatLimit);
    std::optional<std::string> type;
    // A missing type or one that is not a string is passed to the host as empty, so the host is
    // told in either case.
    if (showParams.is_object() && showParams.contains("type") && showParams["type"].is_string()) {
        type = showParams["type"].get<std::string>();
    }
    if (const auto h = host()) {
        h->setGameType(type);
    }
    initPublicModule();
    if (!_countDownNode) {
        _countDownNode = eng::Node::create();
        addChild(_countDownNode);
    } else {
        _countDownNode->stopAllActions();
    }
    const Desk& desk = deskModel();
    // Tested after the host received the show parameters' type. The buttons, pot, markers and chip
    // heaps are built here only while the desk has no game type.
    if (!desk.game_type) {
        init();
    }
}

void GameView::initPublicModule() {
    _users.clear();
    _rightUsers.clear();
    // The old card row is detached from the scene as well as released; dropping the pointer alone
    // would leave it drawn, as its parent also holds it.
    if (_deskCards) {
        _deskCards->removeFromParent();
        _deskCards.reset();
    }
    hand.isOperatedCurrentRound = false;

    _userLayer = eng::Node::create();
    // The table is the screen a player waits for: its images are decoded together, in parallel.
    gui =
        eng::ui::LayoutLoader::load(GameRes::path("gameViewJson"), eng::ui::LayoutLoader::Images::Preloaded);
    // A failed load is not fatal: seek then returns null, the steps below skip their widgets, and
    // the seat layer is still added.
    if (!gui) {
        loge("the table layout could not be loaded: the table is empty", TAG);
    }
    if (const auto menu = seek("bnt_menu")) {
        menu->setPositionY(designPoint(0, MENU_HEIGHT).y);
    }
    if (gui) {
        addChild(gui);
    }
    // A provisional height; initUser replaces it with the exact one when the seats are built.
    DESK_CARD_POSY = winSize.height * 0.6f;
    addChild(_userLayer, USER_LIST_Z);

    initTouchEvent();

    // The own seat index is kept by both the geometry and the host, so they are reset together to
    // stay in agreement.
    geometry_.setMeIndex(-1);
    if (const auto h = host()) {
        h->setMeIndex(-1);
    }

    // The registration can outlast the table, so the guard turns a late key release into a no-op.
    Util::registerKeyReleased(shared_from_this(), ViewHandle<GameView>(*this).guard([](GameView& v) {
        if (v._menu) {
            v.hideMenu();
        }
    }));

    game_info_panel = seek("game_info_panel");
    if (game_info_panel) {
        game_info_panel->setVisible(false);
    }
    for (const char* icon : {"img_desk_coin", "img_desk_invitecode", "img_desk_time"}) {
        if (const auto n = seek(icon)) {
            n->setVisible(false);
        }
    }
    for (const char* label : {"lbl_desk_creator", "lbl_desk_riskopen", "lbl_desk_groupname",
                              "lbl_desk_bigblind", "lbl_desk_invitecode", "lbl_desk_time"}) {
        if (const auto text = std::dynamic_pointer_cast<eng::ui::Text>(seek(label))) {
            text->setString("");
        }
    }
    if (const auto callTime = seek("pan_calltime")) {
        callTime->setVisible(false);
    }
    if (game_info_panel) {
        // A card is created only to measure its height. The panel goes under the card row: at
        // design size, with a card 200 high and a panel 60 high at scale 1, y is 600 + 25 - 100 -
        // 60 = 465.
        const float cardHalf = Card::create()->getContentSize().height / 2;
        const float y = designPoint(0, DESK_CARD_HEIGHT).y + 25 - cardHalf -
                        game_info_panel->getContentSize().height * game_info_panel->getScaleY();
        game_info_panel->setPositionY(y);
    }
}

void GameView::init() {
    m_handlerInDesk.clear();
    initDAndSAndBWidget();
    initOtherTurnsButton();
    initMyTurnsBt();
    initDeskPool();
    initBtn();
    initAuthorityPos();
    setVoiseCanBeUsed();
    initLeftCardBtn();
    initShowLeftPanelBtn();
    initDeviceStatus();
    initGameChipHeaps();
}

void GameView::initOtherTurnsButton() {
    // The view owns this object, so it is given only a weak reference back; a strong one would
    // keep both alive forever.
    panOtherButton = std::make_shared<GameOtherBtn>(seek("other_button"), weakSelf());
}

void GameView::initMyTurnsBt() {
    const auto layer = seek("my_bnt_layer");
    std::shared_ptr<eng::ui::Widget> bar;
    // The layout's own bar serves as a hidden template. The visible copy hangs on the view itself,
    // where its z-order of 100 lifts it over the seats and cards.
    if (layer) {
        layer->setVisible(false);
        bar = layer->clone();
        // At the template's place, in the view's own space.
        const eng::Node* parent = layer->getParent();
        // The template's position is relative to its parent, so it passes through world space to
        // keep its place under a new parent. With a parent origin at (0, 100) and a view at (0,
        // 0), both unscaled, (10, 20) becomes (10, 120).
        const eng::Vec2 world =
            parent ? parent->convertToWorldSpace(layer->getPosition()) : layer->getPosition();
        bar->setPosition(convertToNodeSpace(world));
        bar->setVisible(true);
        addChild(bar, ACTION_BAR_Z);
    }
    // Made even when the layout has no bar, so m_panBtnBet is set either way and the missing
    // widget is passed on as null.
    m_panBtnBet = std::make_shared<GameMyBtn>(bar, weakSelf());
}

void GameView::initDeskPool() {
    panDeskPool = seek("pan_desk_pool");
    if (panDeskPool) {
        panDeskPool->setPositionY(designPoint(0, DESK_POOL_HEIGHT).y);
        lblDeskPoolChip = eng::ui::Widget::seekByName(panDeskPool, "lbl_desk_pool_chip");
        panDeskPool->setVisible(false);
    }
    const auto record = seek("bnt_rt_record");
    btnRTRecord = record;
    if (record) {
        record->setVisible(true);
        // Needs no guard, as the handler captures nothing and only raises an event.
        onTap(record, [] {
            ko::event().dispatchEvent(ET::OPEN_VIEW_PROFIT_IN_DESK, nlohmann::json{{"show_countdown", true}});
        });
    }
}

void GameView::initAuthorityPos() {
    // The hidden x of 830 lies beyond the 750 design width, off the right edge, and the shown x of
    // 680 lies inside it. Both are set before the button is looked up, so they are valid without
    // it.
    auorityHidePos = designPoint(AUTHORITY_WIDTH_HIDE, AUTHORITY_HEIGHT);
    auorityShowPos = designPoint(AUTHORITY_WIDTH_SHOW, AUTHORITY_HEIGHT);
    const auto btn = seek("btn_authority");
    isShowAuthorityBtn = false;
    if (!btn) {
        return;
    }
    btn->setPosition(auorityHidePos);
    btn->setLocalZOrder(10000);
    onTap(btn, ViewHandle<GameView>(*this).guard([](GameView& v) {
        // The button slides away even when there is no platform to open the approval layer.
        if (const auto& platform = ko::get().platform) {
            platform->toAuthorityLayer();
        }
        v.hideAuthorityBtn();
    }));
}

void GameView::initLeftCardBtn() {
    const auto panel = seek("panel_showleftcards");
    if (!panel) {
        return;
    }
    panel->setLocalZOrder(1000);
    panel->setVisible(false);
    const auto button = eng::ui::Widget::seekByName(panel, "btn_leftcards");
    onTap(button, ViewHandle<GameView>(*this).guard([](GameView& v) { v.requestLeftCards(); }));
    // The offer stands in the toasts' band under the pot label: a toast waits while it is offered.
    LayerManager::get().addCover(button);
}

void GameView::requestLeftCards() {
    if (const auto button = seek("btn_leftcards")) {
        // Hidden before anything is sent, so a second tap cannot repeat the request while the
        // answer is pending.
        button->setVisible(false);
    }
    // Raised before the network test so that each failure, including a missing client, ends
    // through leftCardsRefused, which lowers it again.
    hand.isCanShowLeftCard = true;
    const auto net = GameNetPtr();
    if (!net) {
        logw("no network client: the rest of the board is not asked for", TAG);
        leftCardsRefused();
        return;
    }
    NetRequest request;
    request.cmd = CMD::CMD_OPENREST_SHARECARDS_REQ;
    request.callback =
        ViewHandle<GameView>(*this).guard<const NetResponse&>([](GameView& v, const NetResponse& rsp) {
            // Success needs no work here: the flag stays up and the end of the hand goes on
            // waiting. Only a nonzero code ends the wait.
            if (rsp.ret == 0) {
                return;
            }
            // This code is refused silently. Other codes show a toast if the configuration has a
            // text for them, and the wait ends in each case.
            if (rsp.ret != NET_NOSHOW_ERROR_CODE::ERROR_CODE_1071) {
                const auto& config = Cache::instance().Config;
                if (const auto text = config ? config->getErrorMsg(rsp.ret) : std::nullopt) {
                    ko::event().dispatchEvent(ET::GLOBAL_TOAST, nlohmann::json{{"txt", *text}});
                }
            }
            v.leftCardsRefused();
        });
    net->send(std::move(request));
}

void GameView::leftCardsRefused() {
    // Nobody will show the rest of the board: the hand ends as it would have without the request.
    hand.isCanShowLeftCard = false;
    // If the end chain is already waiting, the clear it left undone starts now. If it has not come
    // that far, lowering the flag is enough. The waiting mark is cleared first, so a repeated
    // refusal cannot start a second clear.
    if (endChainWaitingForLeftCards_) {
        endChainWaitingForLeftCards_ = false;
        endDelayClear(1);
    }
}

void GameView::initShowLeftPanelBtn() {
    const auto btn = seek("btn_showrightpanel");
    btn_ShowLeftPanel = btn;
    if (!btn) {
        return;
    }
    btn->setPositionY(designPoint(0, SHOW_RIGHT_PANEL_HEIGHT).y);
    btn->setLocalZOrder(10000);
    onTap(btn, ViewHandle<GameView>(*this).guard([](GameView& v) {
        // The mode is read at the tap, not when the button is built, so one button serves both
        // record mode and a live table.
        if (v.getGameReBackFlag()) {
            ko::event().dispatchEvent(ET::OPEN_VIEW_RECORD_IN_DESK, nlohmann::json::object());
        } else {
            ko::event().dispatchEvent(ET::OPEN_VIEW_RIGHT_IN_DESK, nlohmann::json{{"animation", true}});
        }
    }));
}

void GameView::initDeviceStatus() {
    if (const auto& platform = ko::get().platform) {
        platform->setHeaderStatus(0);
    }
    const auto layer = seek("device_layer");
    if (layer) {
        layer->setPositionY(designPoint(0, 1280).y);
    }
    deviceStatus_ = std::make_shared<DeviceStatus>(layer);
    deviceStatus_->startDeviceStatusMonitor();
    if (const auto club = seek("img_pokerclubname")) {
        club->setPositionY(designPoint(0, SHOW_CLUBNAME_HEIGHT).y);
    }
}

void GameView::initGameChipHeaps() {
    // The heaps get weak references to the view and its layout, because the view owns them.
    _deskChipHeaps =
        std::make_shared<GameChipHeaps>(GameChipHeaps::Options{weakSelf(), std::weak_ptr<eng::Node>(gui)});
    _deskChipHeaps->initSomeData({CHIP_HEAP_Z, winSize});
}

void GameView::initUser() {
    if (_userLayer) {
        // The widgets leave the layer and every map and pointer to them is emptied in the same
        // step. Otherwise a lookup could return a seat that is no longer drawn.
        _userLayer->removeAllChildren();
    }
    _users.clear();
    _rightUsers.clear();
    seatBtn.clear();
    myself.reset();
    btn_invite.reset();
    const Desk& desk = deskModel();
    seatLimit = SeatGeometry::seatLimitOf(desk.seat_limit);
    geometry_.setSeatLimit(seatLimit);
    // At design size this is 600 - 16 + 25 = 609. The 25 is added after scaling, so it stays 25
    // pixels in any window.
    DESK_CARD_POSY = designPoint(0, DESK_CARD_HEIGHT - BOARD_LOWERED).y + 25;
    initNineUser(seatLimit);
    // Has to follow initNineUser, because it places one button for each seat found in _rightUsers.
    initSeatDownBtn();
}

void GameView::initNineUser(int limit) {
    SelectePoint = SeatGeometry::pointsInUse(limit);
    const auto left = seek("left_user");
    const auto right = seek("right_user");
    for (const auto& t : {left, right}) {
        if (t) {
            // The templates are shown while they are copied and hidden again at the end, so the
            // copies come from visible widgets. The seats built around them start hidden on their
            // own.
            t->setVisible(true);
        }
    }
    int order = 0;
    for (const auto& point : SelectePoint) {
        const auto& model = point.flag ? right : left;
        // The point's flag picks the right or left template. A missing template is passed on as
        // null, and the seat is still created and registered.
        const auto seat =
            User::create({model ? model->clone() : nullptr, point.index, point.hashIndex, limit});
        seat->setScale(1);
        seat->setPosition(SeatGeometry::scaled(point.pos, winSize));
        seat->setVisible(false);
        // The fourth seat of the list is drawn above its neighbours.
        _userLayer->addChild(seat, ++order == 4 ? 1 : 0);
        _rightUsers[point.index] = seat;
    }
    const eng::Vec2 own = SeatGeometry::scaled(SeatGeometry::UserPoint[0], winSize);
    // The own seat is a separate widget on top of the ring of screen seats, built from the left
    // template, so it must be made before that template is hidden.
    initMySelf(1, own.x, own.y, left ? left->clone() : nullptr);
    for (const auto& t : {left, right}) {
        if (t) {
            t->setVisible(false);
        }
    }
}

void GameView::initMySelf(float scale, float x, float y, const std::shared_ptr<eng::Node>& node) {
    myself = MySelfUser::create({node, 1, 1, seatLimit});
    myself->setScale(scale);
    myself->setPosition(x, y);
    _userLayer->addChild(myself);
}

void GameView::initSeatDownBtn() {
    for (const auto& [index, seat] : _rightUsers) {
        const auto btn = UserSeatBtn::create(index);
        // Layer 10 keeps the sit-down button above the seats, which use 0 and 1.
        _userLayer->addChild(btn, 10);
        const auto& size = seat->getContentSize();
        // Centres the button on the seat: a seat at (100, 400) measuring 120 x 160 puts it at
        // (160, 480). The raw content size is enough because the seats have scale 1.
        btn->setPosition(seat->getPosition() + eng::Vec2{size.width / 2, size.height / 2});
        btn->setVisible(false);
        btn->addSeatArmature();
        seatBtn[index] = btn;
    }
    btn_invite = UserInviteBtn::create(weakSelf());
    // The invite button starts hidden and tied to no seat; -1 is not a screen index.
    btn_invite->_index = -1;
    _userLayer->addChild(btn_invite);
    btn_invite->setVisible(false);
}

void GameView::setLeftPanelBtnVisible(bool visible, bool remember) {
    if (btn_ShowLeftPanel) {
        btn_ShowLeftPanel->setVisible(visible);
    }
    // Without `remember` the stored value is kept, so a temporary hide can later be undone to what
    // the table last wanted. The value is stored even if the layout has no such button.
    if (remember) {
        isShowRightPanelBtn = visible;
    }
}

void GameView::initRootTouch() {
    // The layout root as a silent button.
    if (gui) {
        gui->setTouchEnabled(true);
    }
}

void GameView::forceAdjustMyTurnsButton() {}
void GameView::forceAdjustAddMoney() {}
