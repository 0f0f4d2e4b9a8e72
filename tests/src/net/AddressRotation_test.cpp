/*
 * Feeds scripted sequences of tries and opens to an address rotation and compares the ports it
 * hands out with the expected list. Both tests go through run, which works on the caller's
 * rotation and leaves its state in place, so a second script continues where the first one stopped
 * unless start is called between them. The two addresses have different ports, so a port alone
 * tells which address was tried.
 */
#include "net/AddressRotation.h"

#include <gtest/gtest.h>

namespace {

const ServerAddress A{"127.0.0.1", 1};
const ServerAddress B{"127.0.0.2", 2};

// Runs a script of tries ('t') and opens ('o'); returns the port each try went to (0: none).
std::vector<int> run(AddressRotation& rotation, const std::string& script) {
    std::vector<int> ports;
    for (const char step : script) {
        if (step == 'o') {
            rotation.clearTryTimesForCurrentAddress();
        } else {
            const auto address = rotation.nextTry();
            // A try that yields no address is recorded as 0, a port neither address has.
            ports.push_back(address ? address->port : 0);
        }
    }
    return ports;
}

} // namespace

TEST(AddressRotation, TriesEachAddressThreeTimesThenNothing) {
    AddressRotation rotation;
    EXPECT_EQ(rotation.nextTry(), std::nullopt) << "empty list: nothing is tried";
    rotation.start({A, B});
    EXPECT_EQ(run(rotation, "ttttttt"), (std::vector<int>{1, 1, 1, 2, 2, 2, 0}));
    EXPECT_TRUE(rotation.usedUp());
    rotation.start({A, B});
    EXPECT_EQ(run(rotation, "t"), (std::vector<int>{1})) << "a new list restarts the rotation";
}

TEST(AddressRotation, AnOpenRestartsTheTriesOfTheAddressInUse) {
    const struct {
        const char* script;
        std::vector<int> ports;
        const char* why;
    } cases[] = {
        {"tttttottt", {1, 1, 1, 2, 2, 2, 2, 2}, "open after the fifth try: address 2 gets three fresh tries"},
        {"tttottt", {1, 1, 1, 1, 1, 1}, "open on the third try of address 1 keeps address 1"},
        {"tottt", {1, 1, 1, 1}, "open on the first try"},
        {"tttttoottt", {1, 1, 1, 2, 2, 2, 2, 2}, "the sign-in retry's second open keeps address 2"},
        {"ttttttot", {1, 1, 1, 2, 2, 2, 0}, "an open while used up leaves the count used up"},
    };
    // A fresh rotation per case keeps counts from carrying over. In the last case six tries give
    // 1, 1, 1, 2, 2, 2, the open changes nothing, and the next try gives 0.
    for (const auto& c : cases) {
        AddressRotation rotation;
        rotation.start({A, B});
        EXPECT_EQ(run(rotation, c.script), c.ports) << c.why;
    }
}
