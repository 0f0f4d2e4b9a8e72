// UpdateCheck: whether the data files of an update load, read from the folder they were staged in,
// before anything is switched in. The data files are those a start-up reads named from the root: the
// schema "res/texas_net.proto" must import, and every text table "res/text/*.json" and data table
// "res/tables/*.json" must be a JSON object. Images, sounds and layouts are looked up one by one as
// they are used and are not checked here. Pure function of the folder; frame-loop thread (it imports
// a schema into a runtime of its own, dropped before it returns).
#pragma once

#include "update/UpdateManifest.h"

#include <optional>
#include <string>

class UpdateCheck {
public:
    static constexpr const char* TAG = "UpdateCheck";

    // Why the first listed data file found under `dir` (ending with "/") does not load; nothing when
    // every one does. Entries with no file under `dir` are not looked at.
    static std::optional<std::string> firstFailure(const std::string& dir,
                                                   const std::vector<UpdateManifest::Entry>& entries);
};
