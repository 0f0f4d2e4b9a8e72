// InDeskPanel: the base of the seven slide-in panels of the desk and their names. The panel host of
// the table view (GameViewHelper) makes a panel by its name with no arguments, adds it to the table
// view and slides the view; each panel class registers how it is made (setFactory) when its module
// loads, and until then the host gets nothing for that name. A panel lives from its first open until
// its close; `remove` takes it off the view. The host calls only the operations below, each a no-op
// unless the panel overrides it. A panel closes itself by raising its own remove event (a tap on its
// background); it registers no push events. Frame-loop thread only.
#pragma once

#include "engine/core/Node.h"
#include "native/protobuf/MessageReader.h"

#include <nlohmann/json.hpp>

#include <array>
#include <functional>
#include <memory>
#include <string_view>

namespace InDeskPanelName {
inline constexpr const char* invite = "invite";     // InviteInDesk: online friends, share the desk
inline constexpr const char* cardType = "cardType"; // CardTypeInDesk: the hand-ranking chart
inline constexpr const char* right = "right";       // RightInDesk: the quick menu
inline constexpr const char* record = "record";     // RecordInDesk: the records of past hands
inline constexpr const char* profit = "profit";     // ProfitInDesk: the desk statistics
inline constexpr const char* face = "face";         // FaceInDesk: the emoticons
inline constexpr const char* chat = "chat";         // ChatInDesk: the desk's chat
// The names the host knows, in the order removeAllViewInDesk closes them; any other is ignored.
inline constexpr std::array<const char*, 7> all = {invite, cardType, right, record, profit, face, chat};
} // namespace InDeskPanelName

class InDeskPanel : public eng::Node {
public:
    static constexpr const char* TAG = "InDeskPanel";
    using Reader = native::pb::MessageReader;
    using Factory = std::function<std::shared_ptr<InDeskPanel>()>;

    // Installs the maker of a named panel (the panel's module calls it; a later call replaces it).
    static void setFactory(std::string_view name, Factory factory);
    // A new panel of that name, or nothing for a name without a maker (or not a panel name).
    static std::shared_ptr<InDeskPanel> make(std::string_view name);
    static bool isPanelName(std::string_view name);

    // Takes the panel off the view (the emoji panel also drops its FACE_APPEAR_ANIMATION listener).
    virtual void remove();
    // CardTypeInDesk: marks that row of the chart (from 1; below 1 marks none).
    virtual void update(int row);
    // RecordInDesk: draws the hand record of the answer.
    virtual void update(const Reader& recordsAnswer);
    // RecordInDesk: refreshes the page count from the desk's page list.
    virtual void updatePageByGame(const Reader& recordsAnswer);
    // ChatInDesk ({nick}: "@nick " in the input line) and ProfitInDesk (redraws from the statistics
    // store; the argument is ignored).
    virtual void updateWithData(const nlohmann::json& data);
    // ChatInDesk: appends the chat history's new entries.
    virtual void refreshRecord();
    // RightInDesk: shows or greys the share button.
    virtual void updateShareBtn();
};
