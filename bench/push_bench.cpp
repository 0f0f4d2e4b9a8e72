// One desk push handled by the client, the view left out: the box unpacked into its response record
// (the dynamic parse), the desk model updated and the fingerprint judged (its check text built and
// digested) by the table controller, against the floor of the bare dynamic parse of the same bytes.
// For the bet push and the start push of a desk of six; prints each ratio, measured from alternating
// batches of both.
#include <benchmark/benchmark.h>

#include "cache/Cache.h"
#include "cache/Desk.h"
#include "core/ET.h"
#include "framework/Ko.h"
#include "modules/game/GameController.h"
#include "native/ferry/ScriptFerry.h"
#include "native/konative/KoNative.h"
#include "native/protobuf/SchemaRuntime.h"
#include "native/protobuf/TableFill.h"
#include "net/Net.h"
#include "res/config/CMD.h"

#include "FastestAlternating.h"

#include <google/protobuf/message.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using nlohmann::json;
// The watching player's own uin: it goes into the cached user and into the entry's op_uin. The
// bots take 900001 to 900006, so no seat in these pushes belongs to this player.
constexpr int64_t kMe = 1001;

// The client's state without a view, shared by everything measured here: the schema, the net that
// unpacks boxes and the game controller that applies them. The desk model lives in the global
// Cache rather than in this struct, so whatever one push changes is still there for the next until
// enterDesk is called.
struct World {
    World() {
        ko::load();
        // Log lines (there are none on the measured path) would go between the results.
        ko::log().setSink([](const std::string&) {});
        ET::build();
        Desk::install();
        // The reset comes before the uin is written, so that the uin lands in the cache the pushes
        // will use.
        Cache::instance().reset();
        Cache::instance().user->data["uin"] = kMe;
        schema = native::pb::SchemaRuntime::create({std::string(TEXAS_SOURCE_ROOT) + "/res"});
        if (!schema->import("texas_net.proto")) {
            std::fprintf(stderr, "schema: %s\n", schema->lastError().c_str());
        }
        net = Net::create(ferry, schema);
        game = Controller::make<GameController>();
        // Last, because the entry needs the imported schema to build its message and the
        // controller to apply it.
        enterDesk();
    }

    // The own entry into a desk of six bots, the player watching: the state every push starts from.
    void enterDesk() {
        json users = json::array();
        for (int i = 0; i < 6; ++i) {
            users.push_back(seat(900001 + i, i, 1030, 20000));
        }
        // The entry is handed straight to the controller as a filled message, with no bytes, box
        // or net involved, since it is only preparation and is not timed.
        NetResponse enter;
        enter.cmd = CMD::INPUT_GAME_EVT;
        enter.model = native::pb::MessageReader(message("EvtDeskUserEnter", {{"op_uin", kMe},
                                                                             {"deskid", 7},
                                                                             {"roomid", 10009},
                                                                             {"seat_limit", 9},
                                                                             {"status", 1},
                                                                             {"users", users},
                                                                             {"total_chips", 300}}));
        game->processInputGameEvt(enter);
    }

    // One user's table for the entry and start pushes. round_chips is always 0 here, so a caller
    // whose seat has already bet has to overwrite it and lower chips to match.
    static json seat(int64_t uin, int seatid, int status, int64_t chips) {
        return {{"uin", uin},
                {"seatid", seatid},
                {"status", status},
                {"chips", chips},
                {"gold", 100000},
                {"round_chips", 0},
                {"nick", "bot " + std::to_string(uin)},
                {"sex", 1},
                {"portrait", "http://127.0.0.1/cdn/portrait/" + std::to_string(uin)},
                {"cards", {-1, -1}},
                {"call_time_using", 0}};
    }

    // Builds a message of the named type from a JSON table whose keys are the field names. The
    // name is given without its package, which is added here.
    native::pb::MessagePtr message(const std::string& name, const json& table) {
        auto m = schema->newMessage("texas.net.proto." + name);
        native::pb::TableFill::fill(*m, table);
        return m;
    }

    // The bytes of a push whose fingerprint matches the model once the push is applied.
    std::string signedPush(int cmd, const std::string& name, json table,
                           bool (GameController::*apply)(const NetResponse&)) {
        // Signing works by rehearsal: the desk is put in its starting state, the unsigned push is
        // applied, and the check text is read from the model that results. The desk is left with
        // the push applied, so a caller that measures afterwards has to enter the desk again.
        enterDesk();
        NetResponse once;
        once.cmd = cmd;
        once.model = native::pb::MessageReader(message(name, table));
        (game.get()->*apply)(once);
        Desk& desk = *Cache::instance().desk;
        const std::string text = desk.getMD5CheckString(desk.getMD5CheckContent(cmd)).value_or("");
        // The fingerprint carries the digest and then the text it was made from, joined by "#". It
        // is added to the local copy of the table, and the message is built a second time so that
        // the bytes contain it.
        table["fingerprint"] = native::KoNative::md5(text) + "#" + text;
        return native::pb::SchemaRuntime::serialize(*message(name, table));
    }

    // Members are destroyed in reverse order, so net lets go before the ferry it was created with.
    ferry::ScriptFerry ferry;
    std::shared_ptr<native::pb::SchemaRuntime> schema;
    std::shared_ptr<Net> net;
    std::shared_ptr<GameController> game;
};

// Built on the first call and kept until the program exits, so setup runs once, whichever
// benchmark comes first.
World& world() {
    static World w;
    return w;
}

json playInfo() {
    return {{"cards", {51, 47}}, {"max_cards_formation", 1}, {"min_bet", 200},
            {"max_bet", 19800},  {"dft_improve_bet", 400},   {"round_bet_chips", 200},
            {"round_chips", 0},  {"chips", 20000},           {"status", 1030}};
}

// The bet follows from the entry's figures: the user in seat 1 (900002) puts in 200, so 20000
// chips become 19800 and the table's 300 becomes 500, with seat 2 (900003) next. Signed once;
// later calls return the same bytes.
const std::string& betBytes() {
    static const std::string bytes = world().signedPush(CMD::FOLLOW_RESPONSE_EVT, "EvtUserFollow",
                                                        {{"total_chips", 500},
                                                         {"next_uin", 900003},
                                                         {"deskid", 7},
                                                         {"roomid", 10009},
                                                         {"op_user",
                                                          {{"uin", 900002},
                                                           {"gold", 100000},
                                                           {"chips", 19800},
                                                           {"round_chips", 200},
                                                           {"bet_chips", 200},
                                                           {"status", 1030},
                                                           {"bet_type", 0},
                                                           {"call_time_using", 0}}},
                                                         {"play_info", playInfo()}},
                                                        &GameController::applyFollow);
    return bytes;
}

// Seats 1 and 2 post 100 and 200, which leaves them 19900 and 19800 chips and makes the total of
// 300. The dealer is seat 0 and the next to act is seat 3 (900004).
const std::string& startBytes() {
    json users = json::array();
    for (int i = 0; i < 6; ++i) {
        json u = World::seat(900001 + i, i, 1030, 20000 - (i == 1 ? 100 : i == 2 ? 200 : 0));
        u["round_chips"] = i == 1 ? 100 : i == 2 ? 200 : 0;
        users.push_back(u);
    }
    static const std::string bytes =
        world().signedPush(CMD::GAME_STAR_EVT, "EvtGameStart",
                           {{"dealer", 900001},
                            {"next_uin", 900004},
                            {"total_chips", 300},
                            {"status", 1},
                            {"dealer_seatid", 0},
                            {"sb_seatid", 1},
                            {"bb_seatid", 2},
                            {"users", users},
                            {"play_info", playInfo()},
                            {"total_buyin_chips", 20000},
                            {"straddle", {{"available", 0}, {"reason", 0}, {"setting", 0}, {"amount", 0}}},
                            {"round_id", 42}},
                           &GameController::applyGameStart);
    return bytes;
}

// Times unpacking and applying together. The box is filled once outside the loop, and each pass
// unpacks a new record from it. The bytes are already signed when this body starts, so entering
// the desk here undoes what the signing left behind.
void handled(benchmark::State& state, int cmd, const std::string& bytes,
             bool (GameController::*apply)(const NetResponse&)) {
    World& w = world();
    w.enterDesk();
    auto box = w.ferry.createBox();
    box->setCmd(cmd);
    box->setBody(bytes);
    // The same push is applied over and over with no new entry between passes, so its fingerprint
    // has to go on matching a model that already holds it. Comparing the count after the loop
    // shows whether it did.
    const int mismatchesBefore = w.game->stats().mismatches;
    for (auto _ : state) {
        const auto record = w.net->unpackBox(box);
        benchmark::DoNotOptimize((w.game.get()->*apply)(*record));
    }
    if (w.game->stats().mismatches != mismatchesBefore) {
        state.SkipWithError("the fingerprint did not match: the judge took the mismatch path");
    }
}

// The floor: the same bytes parsed by type name, with no box, controller or model. Joining the
// full name is part of the timed work.
void parsed(benchmark::State& state, const std::string& name, const std::string& bytes) {
    World& w = world();
    for (auto _ : state) {
        benchmark::DoNotOptimize(w.schema->parse("texas.net.proto." + name, bytes));
    }
}

void BM_BetPushHandled(benchmark::State& s) {
    handled(s, CMD::FOLLOW_RESPONSE_EVT, betBytes(), &GameController::applyFollow);
}
void BM_BetPushParsed(benchmark::State& s) {
    parsed(s, "EvtUserFollow", betBytes());
}
void BM_StartPushHandled(benchmark::State& s) {
    handled(s, CMD::GAME_STAR_EVT, startBytes(), &GameController::applyGameStart);
}
void BM_StartPushParsed(benchmark::State& s) {
    parsed(s, "EvtGameStart", startBytes());
}
// Repeated, and the fastest repetition of each taken: a machine shared
// with other work slows single runs, not the best of several.
BENCHMARK(BM_BetPushHandled)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BetPushParsed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartPushHandled)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartPushParsed)->Unit(benchmark::kMicrosecond);

// The ratio from short batches of both, alternating, so that other work on a shared machine weighs on
// both alike; the fastest batch of each is kept.
struct Ratio {
    double handledUs = 0, parsedUs = 0;
    // The same bytes parsed as the client decodes a box (into an arena, the type found once), for
    // the share of the handling beyond its own parse.
    double handledAgainstArenaUs = 0, arenaParsedUs = 0;
};

// Takes two pairs of measurements. Handling is timed afresh beside each kind of parse, so that
// both sides of a ratio come from the same alternation.
Ratio alternating(int cmd, const std::string& name, const std::string& bytes,
                  bool (GameController::*apply)(const NetResponse&)) {
    constexpr int kBatch = 200, kRounds = 300;
    World& w = world();
    w.enterDesk();
    auto box = w.ferry.createBox();
    box->setCmd(cmd);
    box->setBody(bytes);
    const auto best = bench::fastestAlternating(
        kRounds, kBatch,
        [&] {
            const auto record = w.net->unpackBox(box);
            benchmark::DoNotOptimize((w.game.get()->*apply)(*record));
        },
        [&] { benchmark::DoNotOptimize(w.schema->parse("texas.net.proto." + name, bytes)); });
    // Looked up once, outside the timed batches, so the arena parse is not charged for finding the
    // type.
    const google::protobuf::Message* prototype = w.schema->prototype("texas.net.proto." + name);
    const auto own = bench::fastestAlternating(
        kRounds, kBatch,
        [&] {
            const auto record = w.net->unpackBox(box);
            benchmark::DoNotOptimize((w.game.get()->*apply)(*record));
        },
        [&] { benchmark::DoNotOptimize(w.schema->parseInArena(*prototype, bytes)); });
    // Scaled by 1e6 to microseconds, in the order of Ratio's fields: handled and its floor from
    // the first pair, then the same from the second.
    return {best.work * 1e6, best.floor * 1e6, own.work * 1e6, own.floor * 1e6};
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Read after the registered benchmarks, which report their own mismatches, so the check at the
    // end covers only what follows.
    const int mismatchesBefore = world().game->stats().mismatches;
    // Both pushes are signed while this list is built, before the first measurement. The two
    // tuples must have identical types for the list to compile, so a new push needs the same kinds
    // of values in the same order.
    for (const auto& [label, cmd, name, bytes, apply] :
         {std::tuple{"bet push", CMD::FOLLOW_RESPONSE_EVT, "EvtUserFollow", betBytes(),
                     &GameController::applyFollow},
          std::tuple{"start push", CMD::GAME_STAR_EVT, "EvtGameStart", startBytes(),
                     &GameController::applyGameStart}}) {
        const Ratio r = alternating(cmd, name, bytes, apply);
        std::printf("%s (%zu bytes) handled: %.2f us; floor (bare dynamic parse): %.2f us; ratio %.2f\n",
                    label, bytes.size(), r.handledUs, r.parsedUs,
                    r.parsedUs > 0 ? r.handledUs / r.parsedUs : 0.0);
        std::printf(
            "%s against the client's own parse (into an arena): handled %.2f us; parse %.2f us; ratio %.2f\n",
            label, r.handledAgainstArenaUs, r.arenaParsedUs,
            r.arenaParsedUs > 0 ? r.handledAgainstArenaUs / r.arenaParsedUs : 0.0);
    }
    // Checked once after both pushes, so the warning does not tell which of them missed.
    if (world().game->stats().mismatches != mismatchesBefore) {
        std::printf(
            "the fingerprint did not match: the judge took the mismatch path, the ratio is not the road's\n");
    }
    benchmark::Shutdown();
    return 0;
}
