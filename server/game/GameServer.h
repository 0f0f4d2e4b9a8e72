// The game server's logic above the sockets: sessions per connection, sign-in with the signed
// configuration, the profile, the desks (create from the room owner's arguments, join by invite
// code, re-enter) and every desk request, answered by result code and followed by the desk's
// pushes. A box that cannot be handled (unknown command, unreadable body, a request out of turn or
// out of range) gets an error answer and changes nothing. The test flags of the settings make it
// misbehave on purpose. Single-threaded: the TCP server calls it from its one I/O thread.
#pragma once

#include "native/protobuf/MessageReader.h"
#include "native/protobuf/SchemaRuntime.h"
#include "server/config/Settings.h"
#include "server/desk/Desk.h"
#include "server/desk/DeskHost.h"
#include "server/desk/PlayerTally.h"
#include "server/desk/Scenario.h"
#include "server/game/Accounts.h"
#include "server/game/DeskRegistry.h"
#include "server/game/Transport.h"
#include "server/web/VoiceInbox.h"

#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace srv {

class GameServer : public DeskHost {
public:
    static constexpr const char* TAG = "GameServer";
    static constexpr const char* kPackage = "texas.net.proto.";

    GameServer(Settings settings, std::shared_ptr<native::pb::SchemaRuntime> schema, Transport& transport,
               std::optional<Scenario> scenario = std::nullopt);

    // The desk of the settings' invite code, opened with the desktop host's create arguments and
    // the settings' number of bots, so that a desktop client joins a running desk; its room owner is
    // the account of the settings' ownerOpenid (none without one). Opened again by advance() once the
    // desk's time is over (or it was disbanded) and everybody has left it.
    void openStartupDesk();

    void onOpen(ConnId conn);
    void onFrame(ConnId conn, const ferry::Frame& frame);
    void onClose(ConnId conn, CloseCause cause = CloseCause::Peer);
    void advance(double dt);

    Desk* deskByInvite(const std::string& code);
    Desk* deskOf(std::int64_t uin);

    // Where a request is handled: in GameServerRequests.cpp, in the file of its concern, or nowhere
    // (answered with the unknown-command code, like a command without a row).
    enum class Route { Here, Owner, Social, AllIn, NotServed };
    struct RequestRow {
        int cmd;
        const char* message; // the request message; "" for a request that has none
        Route route;
        bool readsBody = true; // false: a body sent along is not read
    };
    // The row of a request command; null for a command the server does not know.
    static const RequestRow* requestRow(int cmd);

    // DeskHost
    void push(std::int64_t uin, int cmd, const char* message, const nlohmann::json& body) override;
    std::int64_t gold(std::int64_t uin) const override;
    bool takeGold(std::int64_t uin, std::int64_t amount) override;
    void giveGold(std::int64_t uin, std::int64_t amount) override;
    void handRecorded(const DeskRecords::HandRecord& hand) override { tally_.add(hand); }

private:
    struct Session {
        std::int64_t uin = 0;
    };
    struct Answer {
        Answer(int code = 0, std::string name = {}, nlohmann::json table = nlohmann::json::object())
            : ret(code), message(std::move(name)), body(std::move(table)) {}
        int ret = 0;
        std::string message; // short name of the answer message; empty: no body
        nlohmann::json body = nlohmann::json::object();
        std::string bytes; // set instead of body when the message is built by hand
    };

    Answer handle(ConnId conn, const ferry::Frame& frame);
    Answer signIn(ConnId conn, const native::pb::MessageReader& req);
    Answer enterDesk(std::int64_t uin, const native::pb::MessageReader& req);
    Answer exchange(std::int64_t uin, const native::pb::MessageReader& req);
    Answer friendsOnline(std::int64_t uin);
    Desk* createDesk(std::int64_t master, const native::pb::MessageReader* args, int& error);
    std::string signedConfig() const;
    std::string encode(const std::string& message, const nlohmann::json& body) const;
    std::string newInviteCode();
    MemberProfile profileOf(std::int64_t uin) const;
    // Sends a box; `message` (the short name of its body's message, "" when unknown) lets
    // --log-bodies write the body.
    void send(ConnId conn, const ferry::Frame& frame, const std::string& message = {});
    void flushHeld();
    // The gold push: the player's balance as it now stands, after every change of it (a buy-in, a
    // thrown emoticon, a paid service, chips back at the stand-up), so that the client's account
    // shows what the server counts. Nothing for a player who is not connected (a bot).
    void pushGold(const Player& p);

    // --- the room owner's controls (GameServerOwner.cpp) ---
    // The owner's requests at `desk`, of which `uin` is a member.
    Answer owner(std::int64_t uin, Desk& desk, int cmd, const native::pb::MessageReader& req);
    // --- end of the room owner's controls ---

    // --- the player card, thrown emoticons and invitations (GameServerSocial.cpp) ---
    // The social requests of a signed-in player, at a desk or not.
    Answer social(std::int64_t uin, int cmd, const native::pb::MessageReader& req);
    Answer userInfo(std::int64_t uin, const native::pb::MessageReader& req);
    Answer interactPhiz(std::int64_t uin, const native::pb::MessageReader& req);
    Answer openIdOf(std::int64_t uin, const native::pb::MessageReader& req);
    Answer inviteFriends(std::int64_t uin, const native::pb::MessageReader& req);
    // Every player's hands across the desks, for the card's statistics.
    PlayerTally tally_;
    // --- end of the player card ---

    // --- chat and voice (GameServerChat.cpp) ---
public:
    // The inbox of the web host's voice uploads (null: none). Set before the first sign-in.
    void setVoiceInbox(VoiceInbox* inbox) { voiceInbox_ = inbox; }

private:
    // The player's upload key, told to the inbox at each sign-in.
    void keepUploadKey(std::int64_t uin, const std::string& key);
    // Pushes each clip the web host accepted to its sender's desk, when the sender may chat there.
    void takeVoiceUploads();
    // The address of the bots' clip (--bot-chat), on the web host.
    std::string botClipUrl() const;
    VoiceInbox* voiceInbox_ = nullptr;
    // --- end of chat and voice ---

    // --- the desk statistics and hand records ---
    // --- end of the statistics and records ---

    // --- the all-in options: insurance, the pot split, several runs (GameServerAllIn.cpp) ---
    // The all-in requests at `desk`, of which `uin` is a member.
    Answer allIn(std::int64_t uin, Desk& desk, int cmd, const native::pb::MessageReader& req);
    // --- end of the all-in options ---

    // --- table faults ---
    // With --log-bodies: one line with the body of a box in or out as text (BodyText).
    void logBody(ConnId conn, const char* way, int cmd, const std::string& message, const std::string& body);
    // --- end of table faults ---

    // --- reliability ---
    // --- end of reliability ---

    Settings settings_;
    std::shared_ptr<native::pb::SchemaRuntime> schema_;
    Transport& transport_;
    std::optional<Scenario> scenario_;
    Accounts accounts_;
    std::mt19937_64 rng_;
    std::map<ConnId, Session> sessions_;
    std::map<std::int64_t, ConnId> connOf_;
    DeskRegistry desks_;
    std::int64_t nextDesk_ = 1000001;
    int botCount_ = 0;
    bool holding_ = false;
    struct Held {
        ConnId conn;
        ferry::Frame frame;
        std::string message;
    };
    std::vector<Held> held_;
};

} // namespace srv
