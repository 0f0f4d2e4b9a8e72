// ETAdapter: the push table. Maps the command number of a server push (a box that answers no request)
// to the event of the event bus that stands for it, or to a list of events, and dispatches the
// decoded response record under it. Built once from the command table and the event-name table when
// the network client is made (after ET::build); nothing changes it afterwards. Frame-loop thread.
#pragma once

#include "framework/event/GameEvent.h"
#include "net/NetResponse.h"

#include <map>
#include <optional>
#include <string_view>
#include <vector>

class ETAdapter {
public:
    static constexpr const char* TAG = "ETAdapter";

    // A row names one event, or a list of events dispatched in turn (BAROADCAST_DIM_EVT's list holds one).
    struct Row {
        int cmd;
        std::vector<std::string_view> events;
    };
    // Every row, by command and event names.
    static const std::vector<Row>& rows();

    ETAdapter();

    // Dispatches the record's event(s) on `bus`. Nothing (unpacking failed) or a command without a
    // row: logged and dropped. False when nothing was dispatched.
    bool praseMsg(const std::optional<NetResponse>& record, GameEvent& bus) const;

    // The event ids of a command's row; empty when it has none.
    std::vector<int> eventsOf(int cmd) const;
    size_t size() const { return _etable.size(); }

private:
    std::map<int, std::vector<int>> _etable;
};
