// OverlayWatch: records what the client asks of the overlay, for a test that runs without it or
// beside it: the GLOBAL_TOAST texts, the GLOBAL_WAIT_NETREQ and GLOBAL_WAIT_EVENT tables (each with
// "event" "netreq" or "wait"), the OPEN_VIEW_DIALOG tables and the APPLICATION_ACTIONS_EVENT count
// (the overlay's re-query of the whole desk). watch() registers the recorders of the kinds asked for
// on the bus, where each replaces the event's handler: a run with the real overlay or popup registry
// leaves their events out. Frame-loop thread only.
#pragma once

#include "core/ET.h"
#include "framework/Ko.h"

#include <nlohmann/json.hpp>

#include <any>
#include <string>
#include <vector>

namespace support {

class OverlayWatch {
public:
    enum Kind { kToasts = 1, kWaits = 2, kDialogs = 4, kResyncs = 8 };

    void watch(int kinds) {
        if (kinds & kToasts) {
            ko::event().addEvent(ET::GLOBAL_TOAST, [this](const std::any& p) {
                if (const auto* t = std::any_cast<nlohmann::json>(&p)) {
                    toasts.push_back(t->value("txt", ""));
                }
            });
        }
        if (kinds & kWaits) {
            for (const int id : {ET::GLOBAL_WAIT_NETREQ, ET::GLOBAL_WAIT_EVENT}) {
                ko::event().addEvent(id, [this, id](const std::any& p) {
                    if (const auto* t = std::any_cast<nlohmann::json>(&p)) {
                        nlohmann::json w = *t;
                        w["event"] = id == ET::GLOBAL_WAIT_NETREQ ? "netreq" : "wait";
                        waits.push_back(std::move(w));
                    }
                });
            }
        }
        if (kinds & kDialogs) {
            ko::event().addEvent(ET::OPEN_VIEW_DIALOG, [this](const std::any& p) {
                if (const auto* t = std::any_cast<nlohmann::json>(&p)) {
                    dialogs.push_back(*t);
                }
            });
        }
        if (kinds & kResyncs) {
            ko::event().addEvent(ET::APPLICATION_ACTIONS_EVENT, [this] { ++resyncs; });
        }
    }

    std::vector<std::string> toasts;
    std::vector<nlohmann::json> waits;
    std::vector<nlohmann::json> dialogs;
    int resyncs = 0;
};

} // namespace support
