// GameViewHelper: the in-desk panel host, a base of the table view whose operations are the view's own
// and whose state lives in the view. It opens and closes the seven slide-in panels (InDeskPanel, by
// the names of InDeskPanelName) one per name: a panel is added to the table view at ZORDER_DIALOG beside
// the visible area, and the whole view (panel included) slides so that the panel comes into sight;
// closing slides the view back to (0, 0) and removes the panel. While a slide runs
// (`getIsLoaddingInDesk`) requests are dropped and the table claims no new touch. The rules (gates,
// geometry, the loading flag) are PanelHostState's; this class makes the panels and runs the slides
// as actions on the view and the panels, which die with the view. The table controller calls only
// openViewInDesk and removeViewInDesk (on the panels' open and remove events); it and the view read
// m_handlerInDesk to reach an open panel. A name whose panel class has not registered its maker gets
// a labelled empty stand-in (PlaceholderPanel). The emoticon button asks for "face" without a payload:
// the panel then comes up at rest as after a full pull up (the table rises and FACE_APPEAR_ANIMATION
// {distance 10000} is raised). Frame-loop thread only.
#pragma once

#include "engine/core/math/Vec2.h"
#include "modules/game/PanelHostState.h"
#include "native/protobuf/MessageReader.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class GameView;
class InDeskPanel;

class GameViewHelper {
public:
    static constexpr const char* TAG = "GameViewHelper";
    using Reader = native::pb::MessageReader;
    using Arrival = std::function<void(const std::shared_ptr<InDeskPanel>&)>;

    // Makes or reuses the named panel and runs the slides; the panel, or nothing for an unknown name.
    std::shared_ptr<InDeskPanel> exeOpenViewInDesk(std::string_view name, std::optional<eng::Vec2> start,
                                                   std::optional<eng::Vec2> panelTarget,
                                                   std::optional<eng::Vec2> viewTarget, Arrival arrival = {});
    void exeRemoveViewInDesk(std::string_view name, eng::Vec2 viewTarget, bool animate);

    void openInviteInDesk();
    void removeInviteInDesk();
    void openCardTypeInDesk();
    void removeCardTypeInDesk();
    // {animation} or nothing.
    void openRightInDesk(const nlohmann::json& payload = nlohmann::json::object());
    void removeRightInDesk();
    void openRecordInDesk(const Reader& recordsAnswer);
    void removeRecordInDesk();
    void openProfitInDesk(const nlohmann::json& data = nullptr);
    void removeProfitInDesk();
    // {animation}.
    void openFaceInDesk(const nlohmann::json& payload = nlohmann::json::object());
    void removeFaceInDesk();
    // Nothing, or {nick}.
    void openChatInDesk(const nlohmann::json& data = nullptr);
    void removeChatInDesk();

    // The entries: gates first (a running slide, "invite" and "profit" while a panel is open, a second
    // records answer), then the operation of that name. `recordsAnswer` serves "record" only; a
    // records answer dropped during a slide still joins the desk's page list and refreshes the page
    // count of an open records panel.
    void openViewInDesk(std::string_view name, const nlohmann::json& data = nullptr,
                        const Reader& recordsAnswer = {});
    void removeViewInDesk(std::string_view name);
    void removeAllViewInDesk();

    void setIsLoaddingInDesk(bool on);
    bool getIsLoaddingInDesk() const;

    // The open panels by name.
    std::map<std::string, std::shared_ptr<InDeskPanel>, std::less<>> m_handlerInDesk;

protected:
    GameViewHelper() = default;
    ~GameViewHelper() = default;

    PanelHostState panelState_;

private:
    GameView& view();
    std::shared_ptr<InDeskPanel> panelOf(std::string_view name) const;
    // Opens with a placement of PanelHostState; the panels it names are closed without a slide when
    // this one arrives.
    std::shared_ptr<InDeskPanel> openWith(std::string_view name, const PanelHostState::Placement& where);
    // "profit" and "chat": opened, or refreshed when open, then handed the data when there is some.
    void openTakingData(std::string_view name, const nlohmann::json& data);
    // The per-panel close: nothing when it is not open, else the view slides back to (0, 0).
    void closePanel(std::string_view name);
    // The end of a close: the loading flag cleared, the panel removed and forgotten, and for "right"
    // the quick-menu button back to its remembered visibility.
    void finishRemove(const std::string& name);
};
