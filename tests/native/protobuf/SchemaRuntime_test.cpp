/*
 * Follows a message from a JSON table to bytes and back, with its type known only at run time.
 * SchemaRuntime loads fixture.proto and makes messages by type name, TableFill writes a table into
 * one, serialize() and parse() take it through bytes, and MessageReader reads the result by field
 * name. TextDump turns a message into one line of text. Many tests share one runtime, while those
 * about failed imports and lifetimes create their own. Messages and readers keep alive what they
 * depend on, so a runtime may go before them.
 */
#include "native/protobuf/MessageReader.h"
#include "native/protobuf/SchemaRuntime.h"
#include "native/protobuf/TableFill.h"
#include "native/protobuf/TextDump.h"

#include <google/protobuf/message.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using native::pb::MessageReader;
using native::pb::SchemaRuntime;
using native::pb::TableFill;
using native::pb::TextDump;
using nlohmann::json;

namespace {

// Falls back to the working directory when the variable isn't set. The tests must then be started
// from the source root, or the import of fixture.proto fails.
std::string dataDir() {
    const char* src = std::getenv("TEXAS_SOURCE_DIR");
    return std::string(src ? src : ".") + "/tests/native/data";
}

std::shared_ptr<SchemaRuntime> runtime() {
    // Imported once, on first use, and then shared. A failed import is reported in whichever test
    // asks first.
    static std::shared_ptr<SchemaRuntime> rt = [] {
        // The missing directory stands first in the search path to show that the import goes on to
        // the next one.
        auto r = SchemaRuntime::create({"/nonexistent-dir", dataDir()});
        EXPECT_TRUE(r->import("fixture.proto")) << r->lastError();
        return r;
    }();
    return rt;
}

// Fills a Seat from a table, sends it through bytes and reads it back as a table.
struct Filled {
    // The result of fill(). When it is false, `table` still holds the fields that were accepted.
    bool ok;
    json table;
};
Filled fillSeat(const json& body) {
    auto msg = runtime()->newMessage("fixture.net.Seat");
    // A false result doesn't end the round trip, so a case can check both the refusal and what was
    // written in spite of it.
    bool ok = TableFill::fill(*msg, body);
    auto parsed = runtime()->parse("fixture.net.Seat", SchemaRuntime::serialize(*msg));
    EXPECT_TRUE(parsed);
    return {ok, MessageReader(parsed).toTable()};
}

} // namespace

TEST(SchemaRuntime, ImportFailuresAreReportedNotThrown) {
    auto rt = SchemaRuntime::create({dataDir()});
    EXPECT_FALSE(rt->import("missing.proto"));
    // After a failed import the runtime can still be asked: an unknown type gives null.
    EXPECT_EQ(rt->newMessage("fixture.net.Seat"), nullptr);

    auto dir = std::filesystem::temp_directory_path() / ("native_schema_bad_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The unnamed stream is destroyed at the end of the statement, so the file is written and
    // closed before the import reads it. The field type `nope` doesn't exist, and the error text
    // has to name it.
    std::ofstream(dir / "bad.proto") << "syntax = \"proto2\"; message X { optional nope a = 1; }";
    auto bad = SchemaRuntime::create({dir.string()});
    EXPECT_FALSE(bad->import("bad.proto"));
    EXPECT_NE(bad->lastError().find("nope"), std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST(SchemaRuntime, MessagesKeepTheRuntimeAlive) {
    native::pb::MessagePtr msg;
    {
        auto rt = SchemaRuntime::create({dataDir()});
        ASSERT_TRUE(rt->import("fixture.proto"));
        // `rt` ends with this block, which leaves `msg` as the only holder. A message of a
        // run-time type needs its descriptors and factory for as long as it lives, so it has to
        // keep them alive itself.
        msg = rt->newMessage("fixture.net.Card");
    }
    ASSERT_TRUE(TableFill::fill(*msg, json{{"point", 12}, {"suit", "HEART"}}));
    EXPECT_EQ(TextDump::dump(*msg), "point: 12 suit: HEART");
}

TEST(SchemaRuntime, ParseRejectsGarbageAndUnknownNames) {
    EXPECT_EQ(runtime()->parse("fixture.net.Nope", ""), nullptr);
    // Each 0xff byte says that the number goes on in the next byte, so the first field tag never
    // ends and the parse fails.
    EXPECT_EQ(runtime()->parse("fixture.net.Seat", std::string("\xff\xff\xff\xff", 4)), nullptr);
    // A missing required field is accepted both ways.
    auto empty = runtime()->parse("fixture.net.Seat", "");
    ASSERT_TRUE(empty);
    EXPECT_EQ(SchemaRuntime::serialize(*empty), "");
}

// The decoding of received boxes: the same message as the plain parse, long texts and lists
// spilling past the first block included, kept alive (with its runtime) by its last reader alone.
TEST(SchemaRuntime, ParseInArenaMatchesParse) {
    const std::string longText(3000, 'x');
    json cards = json::array();
    for (int i = 0; i < 200; ++i) {
        // Points run from 2 to 14 and suits alternate between 1 and 2. The last card, i = 199, has
        // point 199 % 13 + 2 = 6 and suit 2.
        cards.push_back({{"point", i % 13 + 2}, {"suit", i % 2 + 1}});
    }
    const json tables[] = {
        json::object(),
        {{"seat_id", 3}, {"nick", "小明"}, {"best", {{"point", 14}}}, {"uins", {1, 2, 3}}, {"must", 1}},
        {{"nick", longText}, {"tags", {longText, "b"}}, {"cards", cards}, {"raw", longText}},
    };
    for (const json& table : tables) {
        auto msg = runtime()->newMessage("fixture.net.Seat");
        ASSERT_TRUE(TableFill::fill(*msg, table));
        const std::string bytes = SchemaRuntime::serialize(*msg);
        native::pb::ConstMessagePtr parsed;
        {
            // This runtime lives only for the block, and `prototype` is not used after it. All
            // later reads of `parsed` depend on what the record itself keeps alive.
            auto rt = SchemaRuntime::create({dataDir()});
            ASSERT_TRUE(rt->import("fixture.proto"));
            const auto* prototype = rt->prototype("fixture.net.Seat");
            ASSERT_NE(prototype, nullptr);
            parsed = rt->parseInArena(*prototype, bytes);
        }
        ASSERT_TRUE(parsed) << table.dump();
        // The comparison value comes from the shared runtime and the plain parse, so the two sides
        // have no runtime in common.
        const MessageReader plain(runtime()->parse("fixture.net.Seat", bytes));
        EXPECT_EQ(SchemaRuntime::serialize(*parsed), bytes) << table.dump();
        EXPECT_EQ(MessageReader(parsed).toTable(), plain.toTable());
        // A reader of a sub-message outlives the record and the runtime.
        const MessageReader best = MessageReader(parsed).getMessage("best");
        const MessageReader card = MessageReader(parsed).getMessage("cards", MessageReader::at(199));
        parsed.reset();
        EXPECT_EQ(best.toTable(), plain.getMessage("best").toTable());
        EXPECT_EQ(card.getInt("point"), plain.getMessage("cards", MessageReader::at(199)).getInt("point"));
    }
    EXPECT_EQ(runtime()->prototype("fixture.net.Nope"), nullptr);
    // Bytes that don't parse give null here too, as with parse().
    EXPECT_EQ(runtime()->parseInArena(*runtime()->prototype("fixture.net.Seat"),
                                      std::string("\xff\xff\xff\xff", 4)),
              nullptr);
}

TEST(TableFill, RulesByKindOfValue) {
    struct Case {
        const char* name;
        json body;
        bool ok;
        json expected;
    };
    const json twoCards = json::array({{{"point", 3}}, {{"point", 14}, {"suit", 1}}});
    // Enums are given by name or number and read back as numbers, so "SPADE" returns as 1. A
    // number given for a text is written as "42", and the text "7" fits an integer field. A value
    // that doesn't fit makes fill() return false but leaves the other fields in place, while a
    // null field, an empty record or an empty list is passed over with true. 4294967296 is 2^32,
    // one more than an unsigned 32-bit field holds, whereas 5000000000 fits the 64-bit
    // carry_chips.
    const Case cases[] = {
        {"scalars", {{"seat_id", 3}, {"carry_chips", 200}}, true, {{"seat_id", 3}, {"carry_chips", 200}}},
        {"every scalar kind",
         {{"nick", "小明"},
          {"ready", true},
          {"rate", 0.5},
          {"level", 7},
          {"lucky", "SPADE"},
          {"carry_chips", 5000000000LL}},
         true,
         {{"nick", "小明"},
          {"ready", true},
          {"rate", 0.5},
          {"level", 7},
          {"lucky", 1},
          {"carry_chips", 5000000000LL}}},
        {"script coercions",
         {{"nick", 42}, {"seat_id", "7"}, {"rate", 2}, {"seat_id", 7.0}},
         true,
         {{"nick", "42"}, {"seat_id", 7}, {"rate", 2.0}}},
        {"sub-message",
         {{"best", {{"point", 14}, {"suit", 2}}}},
         true,
         {{"best", {{"point", 14}, {"suit", 2}}}}},
        {"repeated messages in order",
         {{"cards", twoCards}},
         true,
         {{"cards", json::array({{{"point", 3}}, {{"point", 14}, {"suit", 1}}})}}},
        {"repeated scalars in order",
         {{"uins", {5, 1, 9}}, {"tags", {"b", "a"}}},
         true,
         {{"uins", {5, 1, 9}}, {"tags", {"b", "a"}}}},
        {"empty table", json::object(), true, json::object()},
        {"null, empty record and empty list write nothing",
         {{"seat_id", nullptr}, {"best", json::object()}, {"cards", json::array()}},
         true,
         json::object()},
        {"unknown key skipped, rest kept", {{"seat_id", 1}, {"no_such", 2}}, false, {{"seat_id", 1}}},
        {"wrong kinds skipped",
         {{"seat_id", "abc"},
          {"ready", 1},
          {"best", 5},
          {"nick", {{"a", 1}}},
          {"uins", 4},
          {"seat_id", true},
          {"lucky", 9},
          {"level", -1},
          {"rate", 1.5}},
         false,
         {{"rate", 1.5}}},
        {"out of range and fractional integers skipped",
         {{"seat_id", 4294967296LL}, {"carry_chips", 1.5}},
         false,
         json::object()},
        {"list shape mismatches skipped",
         {{"uins", twoCards}, {"cards", {1, 2}}, {"seat_id", {1}}},
         false,
         json::object()},
        {"bad list elements skipped, good ones kept",
         {{"uins", {1, "x", 2, nullptr, 3}}, {"cards", {json::object({{"point", 1}}), 7}}},
         false,
         {{"uins", {1, 2, 3}}, {"cards", json::array({{{"point", 1}}})}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Filled got = fillSeat(c.body);
        EXPECT_EQ(got.ok, c.ok);
        // Compares the whole table, so a refused field that was written after all, even as 0,
        // fails the case.
        EXPECT_EQ(got.table, c.expected) << got.table.dump();
    }
}

TEST(TableFill, BodyThatIsNotARecordIsRefused) {
    auto msg = runtime()->newMessage("fixture.net.Seat");
    EXPECT_FALSE(TableFill::fill(*msg, json::array({1, 2})));
    EXPECT_FALSE(TableFill::fill(*msg, 5));
    // A size of 0 shows that the refused bodies left nothing behind in the message.
    EXPECT_EQ(msg->ByteSizeLong(), 0u);
}

TEST(MessageReader, PresenceScalarsListsAndSubMessages) {
    auto msg = runtime()->newMessage("fixture.net.Seat");
    ASSERT_TRUE(TableFill::fill(*msg, {{"seat_id", 0},
                                       {"carry_chips", 9000000000LL},
                                       {"nick", "a"},
                                       {"lucky", 2},
                                       {"cards", json::array({{{"point", 3}}, {{"point", 4}}})},
                                       {"uins", {10, 20}}}));
    // The parsed message is handed over as a temporary, so from here on the reader alone keeps it
    // alive.
    MessageReader r(runtime()->parse("fixture.net.Seat", SchemaRuntime::serialize(*msg)));
    ASSERT_TRUE(r.valid());
    EXPECT_EQ(r.typeName(), "fixture.net.Seat");

    // Presence: a field set to its default value is present; an unset one is absent.
    EXPECT_TRUE(r.has("seat_id"));
    EXPECT_EQ(r.getInt("seat_id"), 0);
    EXPECT_FALSE(r.has("level"));
    EXPECT_EQ(r.getInt("level"), std::nullopt);
    // An unset sub-message gives an invalid reader, not a message full of defaults.
    EXPECT_FALSE(r.getMessage("best").valid());

    EXPECT_EQ(r.getInt("carry_chips"), 9000000000LL);
    EXPECT_EQ(r.getNumber("carry_chips"), 9e9);
    EXPECT_EQ(r.getString("nick"), "a");
    EXPECT_EQ(r.getInt("lucky"), 2);
    EXPECT_EQ(r.getEnumName("lucky"), "HEART");

    // at() counts from 0 and nth() from 1, so nth(2) is the same card as at(1). With two cards,
    // nth(0) and nth(3) lie outside the list and give an invalid reader.
    EXPECT_EQ(r.count("cards"), 2);
    EXPECT_EQ(r.getMessage("cards", MessageReader::at(0)).getInt("point"), 3);
    EXPECT_EQ(r.getMessage("cards", MessageReader::nth(2)).getInt("point"), 4);
    EXPECT_FALSE(r.getMessage("cards", MessageReader::nth(3)).valid());
    EXPECT_FALSE(r.getMessage("cards", MessageReader::nth(0)).valid());
    EXPECT_EQ(r.getInt("uins", MessageReader::nth(1)), 10);
    EXPECT_EQ(r.getInt("uins", MessageReader::at(1)), 20);

    // Wrong names and kinds read as empty.
    EXPECT_EQ(r.getString("seat_id"), std::nullopt);
    EXPECT_EQ(r.getInt("nick"), std::nullopt);
    // A list read without an index gives nothing, not its first element. In the same way count()
    // is 0 for a field that isn't a list, even when it is set.
    EXPECT_EQ(r.getInt("uins"), std::nullopt);
    EXPECT_EQ(r.count("seat_id"), 0);
    EXPECT_EQ(r.getInt("no_such"), std::nullopt);
    EXPECT_FALSE(r.has("no_such"));
    // A reader without a message answers as if each field were absent, so callers need not ask
    // valid() before reading.
    EXPECT_FALSE(MessageReader().has("seat_id"));
    EXPECT_EQ(MessageReader().getInt("seat_id"), std::nullopt);
    EXPECT_EQ(MessageReader().getString("nick"), std::nullopt);
    EXPECT_EQ(MessageReader().getBool("ready"), std::nullopt);
    EXPECT_EQ(MessageReader().getEnumName("kind", MessageReader::nth(1)), std::nullopt);

    // A sub-message reader keeps the message alive on its own.
    MessageReader card = r.getMessage("cards", MessageReader::nth(1));
    // Lets go of the reader that held the whole message, which leaves `card` as its only holder.
    r = MessageReader();
    EXPECT_EQ(card.getInt("point"), 3);
}

// The fast reads (by name, through a slot, in place) tell a set field holding its default from an
// absent one, for a zero default and a declared one, in 32 and 64 bits.
TEST(MessageReader, FastReadsKeepPresence) {
    struct Case {
        const char* name;
        json set; // the field's value, or null for absent
        std::optional<int64_t> read;
    };
    // Each field is read with zero, with another value and when absent. A read that took the
    // default for "not set", or the reverse, would fail on one of them.
    const Case cases[] = {
        {"seat_id", 0, 0},     {"seat_id", 7, 7},       {"seat_id", nullptr, std::nullopt},
        {"carry_chips", 0, 0}, {"carry_chips", -3, -3}, {"carry_chips", nullptr, std::nullopt},
        {"wait", 20, 20},      {"wait", 0, 0},          {"wait", nullptr, std::nullopt},
        {"level", 0, 0},       {"level", 5, 5},         {"level", nullptr, std::nullopt},
    };
    for (const Case& c : cases) {
        auto msg = runtime()->newMessage("fixture.net.Seat");
        // With libstdc++ a std::string holds up to 15 characters inside itself, so this longer
        // text lies in separate memory when it is read in place. It also keeps the message from
        // being empty when the tested field is absent.
        json body = {{"nick", "a long nick of more than fifteen characters"}};
        if (!c.set.is_null()) {
            body[c.name] = c.set;
        }
        ASSERT_TRUE(TableFill::fill(*msg, body));
        const MessageReader r(runtime()->parse("fixture.net.Seat", SchemaRuntime::serialize(*msg)));
        const std::string label = std::string(c.name) + " = " + c.set.dump();
        EXPECT_EQ(r.getInt(c.name), c.read) << label;
        const auto slot = r.slot(c.name);
        // The kind comes from the field's declaration, not from this message: it is Int for 32 and
        // 64 bits alike, and also when the field is absent.
        ASSERT_EQ(slot.kind, MessageReader::Slot::Kind::Int) << label;
        EXPECT_EQ(r.getInt(slot), c.read) << label;
        // Starts with a value that no case expects. An absent field has to clear it, and a read
        // that merely left it alone would show 99.
        std::optional<int64_t> into = 99;
        r.readInt(slot, into);
        EXPECT_EQ(into, c.read) << label;

        // Texts in place: the message's own characters, an absent one nothing.
        EXPECT_EQ(r.getStringView("nick"), "a long nick of more than fifteen characters");
        EXPECT_EQ(r.getStringView("access_token"), std::nullopt);
        EXPECT_EQ(r.getStringView("seat_id"), std::nullopt) << "a number is not a text";
        std::optional<std::string> text = "kept";
        r.readString(r.slot("nick"), text);
        EXPECT_EQ(text, "a long nick of more than fifteen characters");
        // The previous read left the nick in `text`, so this one must reset it to nothing.
        r.readString(r.slot("access_token"), text);
        EXPECT_EQ(text, std::nullopt);
    }
    // One slot over a run of messages, as the desk model reads every push: a field absent from one
    // message is read right when the next one sets it, to its default or another value.
    for (const char* name : {"seat_id", "carry_chips", "wait"}) {
        // The values change between absent, zero and others in both directions. The null after 20,
        // for example, must clear the 20 that `into` still holds.
        const json values[] = {nullptr, nullptr, 0, nullptr, 5, 20, nullptr, -1};
        std::optional<MessageReader::Slot> slot;
        std::optional<int64_t> into = 99;
        for (const json& v : values) {
            auto msg = runtime()->newMessage("fixture.net.Seat");
            ASSERT_TRUE(TableFill::fill(*msg, v.is_null() ? json::object() : json{{name, v}}));
            const MessageReader r(runtime()->parse("fixture.net.Seat", SchemaRuntime::serialize(*msg)));
            if (!slot) {
                // Taken once, from the first message, in which the field is absent. It must then
                // serve for later messages of the same type that do set the field.
                slot = r.slot(name);
            }
            r.readInt(*slot, into);
            EXPECT_EQ(into, v.is_null() ? std::nullopt : std::optional<int64_t>(v.get<int64_t>()))
                << name << " = " << v.dump();
        }
    }
}

TEST(TextDump, OneLineUtf8WithSecretsLeftOut) {
    auto msg = runtime()->newMessage("fixture.net.Seat");
    // The table sets access_token and the signed body below sets sign. Neither may appear in a
    // dump made without a list of names.
    ASSERT_TRUE(TableFill::fill(
        *msg, {{"nick", "小明"}, {"access_token", "tok-123"}, {"best", {{"point", 2}}}, {"tags", {"x"}}}));
    auto signedBody = runtime()->newMessage("fixture.net.SignedBody");
    ASSERT_TRUE(TableFill::fill(*signedBody, {{"body", "abc"}, {"sign", "c2lnbg=="}}));

    std::string text = TextDump::dump(*msg);
    // The Chinese text appears as it is, where protobuf's own text format would by default escape
    // its bytes as octal numbers.
    EXPECT_EQ(text, "nick: \"小明\" best { point: 2 } tags: \"x\"");
    EXPECT_EQ(TextDump::dump(*signedBody), "body: \"abc\"");
    // A list given by the caller replaces the default one, so access_token appears again. Names
    // apply at each depth: "point" is left out inside `best`, whose empty braces remain to show
    // that it was set.
    EXPECT_EQ(TextDump::dump(*msg, {"nick", "point"}), "best { } tags: \"x\" access_token: \"tok-123\"");
    // The dump works on a copy.
    EXPECT_TRUE(MessageReader(msg).has("access_token"));
}
