/*
 * Connects client connections to accounts and desks. A frame enters at onFrame, is handled, and
 * its answer goes out through send; the desks reach players through push, which finds the
 * connection by uin. While a request is being handled, pushes wait in held_ and follow the answer.
 * Desks are made by createDesk and handed to the registry, and are freed once a request or a
 * closed connection leaves them done. Gold changes go through takeGold and giveGold, which tell
 * the player the new total.
 */
#include "server/game/GameServer.h"

#include "native/protobuf/TableFill.h"
#include "server/desk/ErrorCode.h"
#include "server/game/Rooms.h"
#include "server/net/BodyText.h"
#include "server/net/Digest.h"
#include "server/net/ServerLog.h"
#include "src/res/config/CMD.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace srv {

using native::pb::MessageReader;
using nlohmann::json;

namespace {

std::string cmdName(int cmd) {
    auto name = CMD::nameOf(cmd);
    return std::to_string(cmd) + "(" + (name.empty() ? std::string("?") : std::string(name)) + ")";
}

// The exit push's reason when a player's connection went away.
constexpr int kExitOffLine = 2;

// The fallback stands in for a field the reader has no value for, so createDesk can give each
// argument its own default.
std::int64_t intOr(const MessageReader& r, const char* name, std::int64_t fallback) {
    return r.getInt(name).value_or(fallback);
}

} // namespace

// Members are initialised in the order of their declaration, not of this list: settings_ must be
// declared before accounts_, rng_ and desks_, which read it.
GameServer::GameServer(Settings settings, std::shared_ptr<native::pb::SchemaRuntime> schema,
                       Transport& transport, std::optional<Scenario> scenario)
    : settings_(std::move(settings)), schema_(std::move(schema)), transport_(transport),
      scenario_(std::move(scenario)), accounts_(settings_.accounts), rng_(settings_.seed),
      desks_(accounts_, settings_.inviteCode) {}

// Passing no arguments selects the built-in options and lets the desk take the settings' invite
// code. The owner is 0 when none is set or the open id has no account.
void GameServer::openStartupDesk() {
    int error = 0;
    const Player* owner = settings_.ownerOpenid.empty() ? nullptr : accounts_.byOpenid(settings_.ownerOpenid);
    Desk* desk = createDesk(owner ? owner->uin : 0, nullptr, error);
    ServerLog::info(TAG, "startup desk " + std::to_string(desk->options().deskid) + " invite " +
                             desk->options().inviteCode + " with " + std::to_string(settings_.bots) +
                             " bots");
}

// On refusal returns null with `error` set. The desk id is taken and the bots are made only after
// the last check, so a refused request uses up neither.
Desk* GameServer::createDesk(std::int64_t master, const MessageReader* args, int& error) {
    // A desk without an owner (master 0) is not counted against any limit.
    if (master && desks_.openedBy(master) >= settings_.limits.desksPerAccount) {
        error = kErrDeskLimit;
        return nullptr;
    }
    DeskOptions o;
    // Without arguments: the desktop host's create arguments.
    std::int64_t roomid = 10008;
    o.name = "windows测试";
    o.lastTime = 21600;
    o.insurance = 1;
    o.straddle = settings_.noStraddle ? 0 : 1;
    o.callTime = 1;
    o.needMultiplecard = 1;
    o.needProtocolpool = 1;
    // Each option set above is replaced here, so a client's request does not inherit the built-in
    // values: insurance left out means 0, not 1.
    if (args) {
        roomid = intOr(*args, "roomid", Rooms::kDefaultRoom);
        o.name = args->getString("name").value_or("");
        o.password = args->getString("password").value_or("");
        o.lastTime = static_cast<int>(intOr(*args, "last_time", 0));
        o.ante = intOr(*args, "must_spend", 0);
        o.seatLimit = static_cast<int>(intOr(*args, "seat_limit", 9));
        o.opTime = static_cast<int>(intOr(*args, "op_time", 0));
        o.insurance = static_cast<int>(intOr(*args, "insurance", 0));
        o.straddle = static_cast<int>(intOr(*args, "straddle", 0));
        o.callTime = static_cast<int>(intOr(*args, "call_time", 0));
        o.needAuthority = static_cast<int>(intOr(*args, "need_authority", 0));
        o.needProtocolpool = static_cast<int>(intOr(*args, "need_protocolpool", 0));
        o.needMultiplecard = static_cast<int>(intOr(*args, "need_multiplecard", 0));
        o.carryMinMulti = static_cast<int>(intOr(*args, "carry_min_multi", 1));
        o.carryMaxMulti = static_cast<int>(intOr(*args, "carry_max_multi", 3));
        o.groupId = intOr(*args, "group_id", 0);
        o.groupName = args->getString("group_name").value_or("");
    }
    auto room = Rooms::find(roomid);
    if (!room) {
        error = kErrRoomUnknown;
        return nullptr;
    }
    error = kOk;
    // The minimum is fixed first because the maximum is then raised to it: 0 and -2 become 1 and
    // 1, and 5 and 3 become 5 and 5.
    o.carryMinMulti = std::max(o.carryMinMulti, 1);
    o.carryMaxMulti = std::max(o.carryMaxMulti, o.carryMinMulti);
    o.ante = std::max<std::int64_t>(o.ante, 0);
    // Blinds, carry unit, rate and prices come from the room's entry; a client picks them only by
    // picking the room. They must be set before the ante check below, which compares with
    // carryMax().
    o.roomid = room->id;
    o.smallBlind = room->smallBlind;
    o.bigBlind = room->bigBlind;
    o.carryUnit = room->carryMin;
    o.serviceRate = room->serviceRate;
    o.showRestPrice = room->showRestCardGold;
    o.callTimePrice = room->callTimeGold;
    o.callTimePrices.assign(room->callTimeGoldList.begin(), room->callTimeGoldList.end());
    // An ante above the most chips a seat may hold is no game, and the desk's sums of the ante and the
    // blinds must not overflow on what a client asked for.
    if (o.ante > o.carryMax()) {
        error = kErrBadBody;
        return nullptr;
    }
    o.deskid = nextDesk_++;
    // Only a desk made without arguments gets the settings' code, and only while no open desk
    // holds it; the registry keeps the desk of that code open.
    o.inviteCode = !args && !desks_.byInvite(settings_.inviteCode) ? settings_.inviteCode : newInviteCode();
    o.masterUin = master;
    if (const Player* p = accounts_.byUin(master)) {
        o.masterName = p->nick;
    }
    DeskTiming t;
    t.thinkTime = settings_.thinkTime;
    t.turnTime = settings_.turnTime;
    t.streetPause = settings_.streetPause;
    t.handPause = settings_.handPause;
    t.corruptFingerprint = settings_.corruptFingerprint;
    t.strictChips = settings_.strictChips;
    t.readyLimit = settings_.readyLimit;
    t.readyMisses = settings_.limits.readyMisses;
    t.botsComeAndGo = settings_.botsComeAndGo;
    t.straddleTime = settings_.straddleTime;
    t.approveBuyIns = settings_.approveBuyIns;
    t.approvalDelay = settings_.approvalDelay;
    t.missedTurnsLimit = settings_.limits.missedTurns;
    t.allInDelay = settings_.allInDelay;
    t.consentTime = settings_.consentTime;
    t.confirmRuns = settings_.confirmRuns;
    // The seed differs from desk to desk by the id, yet repeats from run to run when the settings
    // and the order of creation are the same. The desk is given a pointer into scenario_, so that
    // member must stay in place while desks exist.
    auto desk = std::make_unique<Desk>(o, t, *this, settings_.seed + static_cast<std::uint64_t>(o.deskid),
                                       scenario_ ? &*scenario_ : nullptr);
    desk->setBotChat(settings_.botChat, botClipUrl());
    std::vector<std::int64_t> bots;
    for (int i = 0; i < settings_.bots; ++i) {
        // botCount_ runs on across desks: with 3 bots a desk, the second desk starts at "Bot 4".
        // The voice introduction goes by this running number, not by the place at the desk.
        Player& bot = accounts_.addBot("Bot " + std::to_string(++botCount_));
        bot.voiceIntro = std::find(std::begin(Settings::kVoiceIntroBots), std::end(Settings::kVoiceIntroBots),
                                   botCount_) != std::end(Settings::kVoiceIntroBots);
        // profileOf looks the bot up by uin, so it must be in accounts_ first.
        desk->addBot(profileOf(bot.uin));
        bots.push_back(bot.uin);
    }
    return &desks_.add(std::move(desk), std::move(bots));
}

// Draws again when an open desk has the code. The settings' code is skipped even while free, so
// that a desk opened again without arguments can still claim it.
std::string GameServer::newInviteCode() {
    for (;;) {
        std::string code = std::to_string(100000 + Deck::uniform(rng_, 900000));
        if (!desks_.byInvite(code) && code != settings_.inviteCode) {
            return code;
        }
    }
}

Desk* GameServer::deskByInvite(const std::string& code) {
    return desks_.byInvite(code);
}

Desk* GameServer::deskOf(std::int64_t uin) {
    return desks_.of(uin);
}

// An unknown uin gives a profile with just the uin filled in.
MemberProfile GameServer::profileOf(std::int64_t uin) const {
    MemberProfile m;
    m.uin = uin;
    if (const Player* p = accounts_.byUin(uin)) {
        m.nick = p->nick;
        m.sex = p->sex;
        m.openid = p->openid;
        m.bot = p->bot;
    }
    if (m.bot) {
        // The web host answers every portrait name, from a file of its root when there is one.
        m.portrait = "http://127.0.0.1:" + std::to_string(settings_.webPort) + "/cdn/portrait/bot" +
                     std::to_string(uin);
    }
    return m;
}

void GameServer::onOpen(ConnId conn) {
    sessions_[conn] = Session{};
    ServerLog::info(TAG, "connection " + std::to_string(conn) + " opened");
}

// Forgets the session first, then settles the player's place at the desk. A connection without a
// session is ignored.
void GameServer::onClose(ConnId conn, CloseCause cause) {
    auto it = sessions_.find(conn);
    if (it == sessions_.end()) {
        return;
    }
    const std::int64_t uin = it->second.uin;
    sessions_.erase(it);
    ServerLog::forget(conn);
    ServerLog::info(TAG, "connection " + std::to_string(conn) + " closed " + describe(cause) + " (uin " +
                             std::to_string(uin) + ")");
    auto c = connOf_.find(uin);
    // The player may have moved to a newer connection, which connOf_ then names; the end of the
    // older one must not take the player off the desk. A uin of 0 means the connection had no
    // player.
    if (uin && c != connOf_.end() && c->second == conn) {
        connOf_.erase(c);
        if (Desk* desk = deskOf(uin)) {
            // The id is noted before the desk is told, and freeIfDone looks the desk up again by
            // it.
            const std::int64_t deskid = desk->options().deskid;
            if (cause == CloseCause::OutputFull) {
                desk->exit(uin, kExitOffLine); // closed by us: the seat is not kept for a return
            } else {
                desk->disconnect(uin);
            }
            desks_.freeIfDone(deskid);
        }
    }
}

// `message` serves the body log only; the frame goes out as it was encoded.
void GameServer::send(ConnId conn, const ferry::Frame& frame, const std::string& message) {
    ServerLog::infoFor(conn, TAG,
                       "box out conn=" + std::to_string(conn) +
                           " cmd=" + cmdName(static_cast<int>(frame.cmd)) +
                           " seq=" + std::to_string(frame.seq) + " ret=" + std::to_string(frame.ret) +
                           " bytes=" + std::to_string(frame.body.size()));
    logBody(conn, "out", static_cast<int>(frame.cmd), message, frame.body);
    transport_.send(conn, frame);
}

void GameServer::logBody(ConnId conn, const char* way, int cmd, const std::string& message,
                         const std::string& body) {
    // An empty message name means there is no type to read the body with, as for a refused answer.
    if (!settings_.logBodies || message.empty()) {
        return;
    }
    const std::string head =
        std::string("body ") + way + " conn=" + std::to_string(conn) + " cmd=" + cmdName(cmd) + " ";
    // A body that does not parse is reported by its size alone.
    auto parsed = schema_->parse(kPackage + message, body);
    if (!parsed) {
        ServerLog::infoFor(conn, TAG,
                           head + "(" + std::to_string(body.size()) + " bytes that are no " + message + ")");
        return;
    }
    // The line's level, tag and head stay within the line's bound.
    const std::size_t room =
        ServerLog::kMaxLine - std::min<std::size_t>(ServerLog::kMaxLine / 2, head.size() + 64);
    // The part set aside for the head is capped at half of kMaxLine, so the subtraction cannot
    // wrap below zero and at least half the line is left for the text.
    ServerLog::infoFor(conn, TAG, head + BodyText::of(*parsed, std::min(room, BodyText::kMaxBytes)));
}

// An unknown message name is logged and gives an empty string; the callers still send their frame,
// with an empty body.
std::string GameServer::encode(const std::string& message, const json& body) const {
    auto msg = schema_->newMessage(kPackage + message);
    if (!msg) {
        ServerLog::error(TAG, "schema has no message " + message);
        return {};
    }
    native::pb::TableFill::fill(*msg, body);
    return native::pb::SchemaRuntime::serialize(*msg);
}

// A player without a connection is skipped and nothing is stored for later. Seq 0 is set as the
// push answers no request.
void GameServer::push(std::int64_t uin, int cmd, const char* message, const json& body) {
    auto it = connOf_.find(uin);
    if (it == connOf_.end()) {
        return;
    }
    ferry::Frame f;
    f.cmd = static_cast<std::uint32_t>(cmd);
    f.seq = 0;
    f.body = encode(message, body);
    // The body is encoded and the connection chosen now, so a held push shows the state at the
    // time of the call even if the request changes more afterwards.
    if (holding_) {
        held_.push_back({it->second, std::move(f), message});
    } else {
        send(it->second, f, message);
    }
}

std::int64_t GameServer::gold(std::int64_t uin) const {
    const Player* p = accounts_.byUin(uin);
    return p ? p->gold : 0;
}

// All or nothing: with 500 gold, a request for 600 returns false and leaves 500. An amount of 0
// succeeds without a push, but still needs a known player.
bool GameServer::takeGold(std::int64_t uin, std::int64_t amount) {
    Player* p = accounts_.byUin(uin);
    if (!p || amount < 0 || p->gold < amount) {
        return false;
    }
    p->gold -= amount;
    if (amount > 0) {
        pushGold(*p);
    }
    return true;
}

// An unknown player and amounts of 0 or less are passed over without a sign to the caller.
void GameServer::giveGold(std::int64_t uin, std::int64_t amount) {
    if (Player* p = accounts_.byUin(uin); p && amount > 0) {
        p->gold += amount;
        pushGold(*p);
    }
}

void GameServer::pushGold(const Player& p) {
    // Carries the new total, not the difference, so it must follow the change to p.gold.
    push(p.uin, CMD::UPDATA_GOLD_EVT, "EvtUpdataGold", {{"gold", p.gold}});
}

// The order matters: note the player's desk, handle the request with pushes held, free the desk
// left behind, send the answer, then release the pushes. Each way out after holding_ is set has to
// pass through flushHeld, or later pushes would stay queued.
void GameServer::onFrame(ConnId conn, const ferry::Frame& frame) {
    ServerLog::infoFor(
        conn, TAG,
        "box in  conn=" + std::to_string(conn) + " cmd=" + cmdName(static_cast<int>(frame.cmd)) +
            " seq=" + std::to_string(frame.seq) + " bytes=" + std::to_string(frame.body.size()));
    if (const RequestRow* row = requestRow(static_cast<int>(frame.cmd)); row && row->readsBody) {
        logBody(conn, "in ", static_cast<int>(frame.cmd), row->message, frame.body);
    }
    // Looked up before handling because the request can change the player's desk. The id is kept
    // rather than the pointer, which might no longer be valid afterwards; 0 stands for no desk.
    const Desk* before = deskOf(sessions_[conn].uin);
    const std::int64_t deskBefore = before ? before->options().deskid : 0;
    // Pushes caused by a request go out after its answer.
    holding_ = true;
    Answer a;
    try {
        a = handle(conn, frame);
    } catch (const std::exception& e) {
        // A request that trips the server over must not take the server down with it.
        ServerLog::error(TAG, std::string("request failed: ") + e.what());
        a = Answer(kErrBadBody);
    }
    // The request may have taken the player away from a desk (exit, entering another).
    desks_.freeIfDone(deskBefore);
    // Only the answer is withheld: the request has taken effect and its pushes still go out.
    if (settings_.dropAnswers.count(static_cast<int>(frame.cmd))) {
        ServerLog::info(TAG, "answer of " + cmdName(static_cast<int>(frame.cmd)) + " dropped (test flag)");
        flushHeld();
        return;
    }
    ferry::Frame out;
    out.cmd = frame.cmd;
    out.seq = frame.seq;
    out.ret = a.ret;
    if (a.ret == kOk) {
        // Ready-made bytes take precedence over a message to encode; with neither, the body is
        // empty.
        out.body = !a.bytes.empty() ? a.bytes : a.message.empty() ? std::string() : encode(a.message, a.body);
    }
    // A refused answer has no body, so it passes no message name and logBody skips it.
    send(conn, out, a.ret == kOk ? a.message : std::string());
    flushHeld();
}

// Holding ends first and the queue is moved to a local list, so a push made during the sending
// goes straight out and cannot alter the list being walked. Frames leave in the order they were
// pushed.
void GameServer::flushHeld() {
    holding_ = false;
    auto held = std::move(held_);
    held_.clear();
    for (const Held& h : held) {
        send(h.conn, h.frame, h.message);
    }
}

} // namespace srv
