// One run of the whole client against texas-server on 127.0.0.1, for a test: a fresh writable
// directory, the client's entry (the desktop stub pointed at the server by a settings file, or the
// Android bridge over the fake host answering as a phone's host app would), and a pump that hands
// socket events and finished web transfers to the frame loop while the test steps the engine clock by hand
// (the wall clock of the client follows the engine clock). Socket I/O is waited for with short bounded waits
// only. The stepped clock runs several times faster than real time, while the server lives on real
// time: so that no request times out on the client's clock while a loaded server is still at it, the
// clocks stand still while a request waits for its answer, for up to kAnswerGrace of real time per
// request (one the server never answers then runs into its time-out on the stepped clock). Also
// records what the overlay is asked to show (support::OverlayWatch: toasts and waits).
#pragma once

#include "native/bridge/FakeHost.h"
#include "support/OverlayWatch.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class GameView;
namespace eng {
class Node;
}

class ClientRun : public support::OverlayWatch {
public:
    static constexpr float kStep = 0.05f;
    static constexpr std::chrono::milliseconds kAnswerGrace{3000};
    static constexpr const char* OXA = "com/korvel/texas/util/TexasAPI";
    static constexpr const char* UTIL = "com/korvel/texas/util/Util";

    // One loopback address per port (127.0.0.1, 127.0.0.2, ...); `android`: the Android bridge over
    // the fake host instead of the desktop stub, asking to join `inviteCode` (default: the settings').
    ClientRun(std::vector<int> ports, bool android = false, std::string inviteCode = {});
    ~ClientRun();

    // The entry; false when start-up failed.
    bool start();
    // Steps the engine clock by kStep until done() or `engineSeconds` have passed; true when done.
    bool pumpUntil(const std::function<bool()>& done, double engineSeconds);
    void pump(double engineSeconds) {
        pumpUntil([] { return false; }, engineSeconds);
    }
    // Pumps until done() or `limit` of real time, for waits on the server's real-time clock (its
    // turn time-outs, whole hands); true when done.
    bool pumpForReal(const std::function<bool()>& done, std::chrono::seconds limit);

    // The development settings (res/dev-settings.json).
    static nlohmann::json devSettings();

    // The own entry is done and the table is shown at a desk.
    static bool atTheDesk();
    // The table view while the table module shows one.
    static std::shared_ptr<GameView> tableView();
    // The new player's guide on the overlay while it shows, or nothing.
    static std::shared_ptr<eng::Node> guide();
    // The new player's guide, which takes every touch while it shows, tapped through once it is up
    // (it comes up within a few seconds of the entry); true when none shows afterwards.
    bool passGuide();
    // Sits the player down in the first free seat with the room's least buy-in; the server's answer
    // code, or nothing when none came within 10 s of the engine clock.
    std::optional<int> sitDown();

    std::shared_ptr<native::FakeHost> host; // android only
    // Set before start: false leaves the overlay events to the overlay itself (nothing recorded).
    bool recordOverlay = true;
    // The notices the host app received through the Android bridge ("notify_error" types).
    std::vector<int> errorNotices() const;

private:
    void scriptHost();

    std::vector<int> ports_;
    bool android_;
    std::string inviteCode_;
    std::string signingKey_;
    std::filesystem::path dir_;
};
