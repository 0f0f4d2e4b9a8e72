// texas-server: the local game server (development and test peer).
//   texas-server [--port P] [--bots N] [--seed S] [--settings FILE] [--web-port P] [--web-root DIR]
//                [--think S] [--turn-time S] [--street-pause S] [--hand-pause S] [--scenario FILE]
//                [--schema DIR] [--quiet] [--update DIR] [--update-status 1|2]
//                [--corrupt-fingerprint] [--wrong-config-key] [--refuse-signin] [--drop-answer CMD[,CMD]]
//                [--strict-chips] [--ready-limit S] [--bots-come-and-go N] [--straddle-time S]
//                [--approval approve|refuse] [--approval-delay S] [--cut-update] [--refuse-time-bank]
//                [--no-straddle]
//                [--owner OPENID] [--log-bodies] [limits: see --help] [--help]
// Listens on 127.0.0.1. The first line on stdout is "listening on 127.0.0.1:N", the second
// "web host on 127.0.0.1:M"; the log goes to stderr.
#include "native/protobuf/SchemaRuntime.h"
#include "server/config/Settings.h"
#include "server/desk/Scenario.h"
#include "server/game/GameServer.h"
#include "server/net/ServerLog.h"
#include "server/net/TcpServer.h"
#include "server/web/UpdateFolder.h"
#include "server/web/WebHost.h"
#include "src/res/config/CMD.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>

namespace {

constexpr const char* TAG = "texas-server";

const char* kUsage =
    "usage: texas-server [--port P] [--bots N] [--seed S] [--settings FILE] [--web-port P]\n"
    "       [--web-root DIR] [--think S] [--turn-time S] [--street-pause S] [--hand-pause S]\n"
    "       [--scenario FILE] [--schema DIR] [--quiet] [--update DIR] [--update-status 1|2]\n"
    "       [--corrupt-fingerprint] [--wrong-config-key] [--refuse-signin] [--drop-answer CMD[,CMD]]\n"
    "       [--strict-chips] [--ready-limit S] [--bots-come-and-go N] [--cut-update]\n"
    "       [--straddle-time S] [--approval approve|refuse] [--approval-delay S] [--refuse-time-bank]\n"
    "       [--no-straddle]\n"
    // --- flags of the later concerns, one line each, in the order of the blocks below ---
    "       [--owner OPENID]\n"
    "       [--phiz-prices P1,P2,P3,P4,P5]\n"
    "       [--bot-chat N]\n"
    "       [--allin-delay S] [--consent-time S] [--confirm-multicard 0|1]\n"
    "       [--log-bodies]\n"
    // --- end of the flags of the later concerns ---
    "       [LIMIT VALUE]...\n";

int usage(const std::string& why) {
    std::cerr << "texas-server: " << why << "\n" << kUsage << "limits:\n" << srv::Limits::help();
    return 2;
}

std::string findSchemaDir(const std::string& given) {
    namespace fs = std::filesystem;
    std::vector<std::string> candidates;
    if (!given.empty()) {
        candidates.push_back(given);
    }
    candidates.push_back("res");
    if (const char* src = std::getenv("TEXAS_SOURCE_DIR")) {
        candidates.push_back(std::string(src) + "/res");
    }
    candidates.push_back(TEXAS_SERVER_RES_DIR);
    for (const auto& dir : candidates) {
        if (fs::exists(fs::path(dir) / "texas_net.proto")) {
            return dir;
        }
    }
    return {};
}

bool parseCommands(const std::string& list, std::set<int>& out) {
    std::stringstream in(list);
    std::string item;
    while (std::getline(in, item, ',')) {
        if (auto byName = CMD::byName(item)) {
            out.insert(*byName);
            continue;
        }
        try {
            out.insert(std::stoi(item));
        } catch (...) {
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::string settingsFile = "res/dev-settings.json";
    std::optional<int> port, webPort;
    srv::Settings opts;
    bool quiet = false;
    std::vector<std::pair<std::string, std::string>> values;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&](std::string& into) {
            if (i + 1 >= argc) {
                return false;
            }
            into = argv[++i];
            return true;
        };
        std::string v;
        try {
            if (a == "--help") {
                std::cout << kUsage << "limits:\n" << srv::Limits::help();
                return 0;
            } else if (a == "--quiet") {
                quiet = true;
            } else if (a == "--corrupt-fingerprint") {
                opts.corruptFingerprint = true;
            } else if (a == "--wrong-config-key") {
                opts.wrongConfigKey = true;
            } else if (a == "--refuse-signin") {
                opts.refuseSignIn = true;
            } else if (a == "--strict-chips") {
                opts.strictChips = true;
            } else if (a == "--cut-update") {
                opts.cutUpdate = true;
            } else if (a == "--refuse-time-bank") {
                opts.refuseTimeBank = true;
            } else if (a == "--no-straddle") {
                opts.noStraddle = true;
                // --- the room owner's controls: flags without a value ---
                // --- end of the room owner's controls ---
                // --- the player card and invitations: flags without a value ---
                // --- end of the player card and invitations ---
                // --- chat and voice: flags without a value ---
                // --- end of chat and voice ---
                // --- the statistics and records: flags without a value ---
                // --- end of the statistics and records ---
                // --- the all-in options: flags without a value ---
                // --- end of the all-in options ---
                // --- table faults: flags without a value ---
            } else if (a == "--log-bodies") {
                opts.logBodies = true;
                // --- end of table faults ---
                // --- reliability: flags without a value ---
                // --- end of reliability ---
            } else if (!next(v)) {
                return usage("missing value or unknown option " + a);
            } else if (a == "--port") {
                port = std::stoi(v);
            } else if (a == "--web-port") {
                webPort = std::stoi(v);
            } else if (a == "--bots") {
                opts.bots = std::stoi(v);
            } else if (a == "--seed") {
                opts.seed = std::stoull(v);
            } else if (a == "--settings") {
                settingsFile = v;
            } else if (a == "--web-root") {
                opts.webRoot = v;
            } else if (a == "--update") {
                opts.updateDir = v;
            } else if (a == "--update-status") {
                opts.updateStatus = std::stoi(v);
            } else if (a == "--think") {
                opts.thinkTime = std::stod(v);
            } else if (a == "--turn-time") {
                opts.turnTime = std::stod(v);
            } else if (a == "--street-pause") {
                opts.streetPause = std::stod(v);
            } else if (a == "--hand-pause") {
                opts.handPause = std::stod(v);
            } else if (a == "--ready-limit") {
                opts.readyLimit = std::stod(v);
            } else if (a == "--bots-come-and-go") {
                opts.botsComeAndGo = std::stoi(v);
            } else if (a == "--straddle-time") {
                opts.straddleTime = std::stod(v);
            } else if (a == "--approval") {
                if (v != "approve" && v != "refuse") {
                    return usage("--approval takes approve or refuse");
                }
                opts.approveBuyIns = v == "approve";
            } else if (a == "--approval-delay") {
                opts.approvalDelay = std::stod(v);
            } else if (a == "--scenario") {
                opts.scenarioFile = v;
            } else if (a == "--schema") {
                opts.schemaDir = v;
                // --- the room owner's controls: flags with a value ---
            } else if (a == "--owner") {
                opts.ownerOpenid = v;
                // --- end of the room owner's controls ---
                // --- the player card and invitations: flags with a value ---
            } else if (a == "--phiz-prices") {
                std::stringstream in(v);
                std::string item;
                std::size_t n = 0;
                while (std::getline(in, item, ',')) {
                    const std::int64_t price = n < opts.phizPrices.size() ? std::stoll(item) : -1;
                    if (price < 0) {
                        return usage("--phiz-prices takes five prices of 0 or more");
                    }
                    opts.phizPrices[n++] = price;
                }
                if (n != opts.phizPrices.size()) {
                    return usage("--phiz-prices takes five prices of 0 or more");
                }
                // --- end of the player card and invitations ---
                // --- chat and voice: flags with a value ---
            } else if (a == "--bot-chat") {
                opts.botChat = std::stoi(v);
                // --- end of chat and voice ---
                // --- the statistics and records: flags with a value ---
                // --- end of the statistics and records ---
                // --- the all-in options: flags with a value ---
            } else if (a == "--allin-delay") {
                opts.allInDelay = std::stoi(v);
                if (opts.allInDelay < 1 || opts.allInDelay > 3600) {
                    return usage("--allin-delay must be 1 to 3600 seconds");
                }
            } else if (a == "--consent-time") {
                opts.consentTime = std::stoi(v);
                if (opts.consentTime < 0 || opts.consentTime > 3600) {
                    return usage("--consent-time must be 0 to 3600 seconds");
                }
            } else if (a == "--confirm-multicard") {
                if (v != "0" && v != "1") {
                    return usage("--confirm-multicard takes 0 or 1");
                }
                opts.confirmRuns = v == "1";
                // --- end of the all-in options ---
                // --- table faults: flags with a value ---
                // --- end of table faults ---
                // --- reliability: flags with a value ---
                // --- end of reliability ---
            } else if (srv::Limits::isFlag(a)) {
                if (std::string why; !opts.limits.set(a, v, why)) {
                    return usage(why);
                }
            } else if (a == "--drop-answer") {
                if (!parseCommands(v, opts.dropAnswers)) {
                    return usage("bad command list " + v);
                }
            } else {
                return usage("unknown option " + a);
            }
        } catch (const std::exception&) {
            return usage("bad value for " + a + ": " + v);
        }
    }
    if (opts.bots < 0 || opts.bots > 8) {
        return usage("--bots must be 0 to 8");
    }
    if (opts.readyLimit < 0 || opts.botsComeAndGo < 0 || opts.straddleTime < 0 || opts.approvalDelay < 0) {
        return usage(
            "--ready-limit, --bots-come-and-go, --straddle-time and --approval-delay must not be negative");
    }
    srv::ServerLog::setQuiet(quiet);

    std::string error;
    if (settingsFile == "res/dev-settings.json" && !std::filesystem::exists(settingsFile)) {
        // Started outside the source tree: the shipped development settings.
        settingsFile = std::string(TEXAS_SERVER_RES_DIR) + "/dev-settings.json";
    }
    auto loaded = srv::Settings::loadFile(settingsFile, &error);
    if (!loaded) {
        std::cerr << "texas-server: " << error << "\n";
        return 1;
    }
    srv::Settings settings = *loaded;
    settings.seed = opts.seed;
    settings.bots = opts.bots;
    settings.thinkTime = opts.thinkTime;
    settings.turnTime = opts.turnTime;
    settings.streetPause = opts.streetPause;
    settings.handPause = opts.handPause;
    settings.readyLimit = opts.readyLimit;
    settings.botsComeAndGo = opts.botsComeAndGo;
    settings.straddleTime = opts.straddleTime;
    settings.approveBuyIns = opts.approveBuyIns;
    settings.approvalDelay = opts.approvalDelay;
    settings.webRoot = opts.webRoot;
    settings.updateDir = opts.updateDir;
    settings.updateStatus = opts.updateStatus;
    if (!settings.updateDir.empty() && !srv::UpdateFolder::manifest(settings.updateDir)) {
        std::cerr << "texas-server: no md5.txt in the update folder " << settings.updateDir << "\n";
        return 1;
    }
    if (settings.updateStatus != 1 && settings.updateStatus != 2) {
        return usage("--update-status must be 1 or 2");
    }
    settings.scenarioFile = opts.scenarioFile;
    settings.corruptFingerprint = opts.corruptFingerprint;
    settings.wrongConfigKey = opts.wrongConfigKey;
    settings.refuseSignIn = opts.refuseSignIn;
    settings.dropAnswers = opts.dropAnswers;
    settings.strictChips = opts.strictChips;
    settings.cutUpdate = opts.cutUpdate;
    settings.refuseTimeBank = opts.refuseTimeBank;
    settings.noStraddle = opts.noStraddle;
    settings.limits = opts.limits;
    // --- the room owner's controls: settings taken from the command line ---
    settings.ownerOpenid = opts.ownerOpenid;
    if (!settings.ownerOpenid.empty() &&
        std::none_of(settings.accounts.begin(), settings.accounts.end(),
                     [&](const srv::Account& a) { return a.openid == settings.ownerOpenid; })) {
        return usage("--owner: no account with openid " + settings.ownerOpenid + " in the settings");
    }
    // --- end of the room owner's controls ---
    // --- the player card and invitations: settings taken from the command line ---
    settings.phizPrices = opts.phizPrices;
    // --- end of the player card and invitations ---
    // --- chat and voice: settings taken from the command line ---
    if (opts.botChat < 0) {
        return usage("--bot-chat must not be negative");
    }
    settings.botChat = opts.botChat;
    // --- end of chat and voice ---
    // --- the statistics and records: settings taken from the command line ---
    // --- end of the statistics and records ---
    // --- the all-in options: settings taken from the command line ---
    settings.allInDelay = opts.allInDelay;
    settings.consentTime = opts.consentTime;
    settings.confirmRuns = opts.confirmRuns;
    // --- end of the all-in options ---
    // --- table faults: settings taken from the command line ---
    settings.logBodies = opts.logBodies;
    // --- end of table faults ---
    // --- reliability: settings taken from the command line ---
    srv::ServerLog::setConnectionRate(settings.limits.logLinesPerSecond);
    // --- end of reliability ---
    if (port) {
        settings.port = *port;
    }
    if (webPort) {
        settings.webPort = *webPort;
    }

    std::optional<srv::Scenario> scenario;
    if (!settings.scenarioFile.empty()) {
        scenario = srv::Scenario::loadFile(settings.scenarioFile, &error);
        if (!scenario) {
            std::cerr << "texas-server: " << error << "\n";
            return 1;
        }
    }
    const std::string schemaDir = findSchemaDir(opts.schemaDir);
    auto schema = native::pb::SchemaRuntime::create({schemaDir.empty() ? "." : schemaDir});
    if (schemaDir.empty() || !schema->import("texas_net.proto")) {
        std::cerr << "texas-server: cannot import texas_net.proto (give --schema DIR)\n";
        return 1;
    }

    try {
        asio::io_context io;
        srv::TcpServer tcp(io, settings.port, settings.limits);
        srv::WebHost web(settings.webRoot, settings.updateDir);
        web.setCutUpdateFiles(settings.cutUpdate);
        web.setConnectionLimits(settings.limits.webConnections, settings.limits.webReadDeadline,
                                settings.limits.webKeepAlive);
        srv::VoiceInbox voices;
        web.setVoiceUpload(&voices, settings.limits.voiceUploadLimit);
        int boundWeb = web.start(settings.webPort);
        if (boundWeb < 0) {
            std::cerr << "texas-server: cannot bind the web host to 127.0.0.1:" << settings.webPort << "\n";
            return 1;
        }
        // The bots' portraits and the sign-in reply's update addresses point at it.
        settings.webPort = boundWeb;
        srv::GameServer game(settings, schema, tcp, std::move(scenario));
        game.setVoiceInbox(&voices);
        tcp.attach(game);
        game.openStartupDesk();
        std::printf("listening on 127.0.0.1:%d\nweb host on 127.0.0.1:%d\n", tcp.port(), boundWeb);
        std::fflush(stdout);
        srv::ServerLog::info(TAG, "seed " + std::to_string(settings.seed) + ", " +
                                      std::to_string(settings.bots) + " bots, think " +
                                      std::to_string(settings.thinkTime) + " s");
        asio::signal_set signals(io, SIGINT, SIGTERM);
        signals.async_wait([&](const asio::error_code&, int) { io.stop(); });
        tcp.start();
        io.run();
        web.stop();
    } catch (const std::exception& e) {
        std::cerr << "texas-server: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
