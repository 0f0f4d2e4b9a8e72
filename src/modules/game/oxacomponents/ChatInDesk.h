// ChatInDesk: the desk's chat panel ("chat"), a full-height layer left of the table, revealed when the
// panel host slides the table 500 points right. It shows the chat history, which is not its own: the
// table controller appends one record to `Cache.chat` per chat push, panel open or not, and asks an
// open panel to refreshRecord after each. Rows are built once, in record order (the player's own on
// the right), for the records beyond those already shown; a record keeps its place, only its voice
// entry's `file` arrives later. The panel reads the history and the desk model (seated list, room
// owner, own status), never writes them, and asks the controller for everything through events:
// NET_CHAT_REQ (a text or an emoji to send), OPEN_VIEW_DIALOG {name "gamer"} (a head tapped),
// REMOVE_VIEW_CHAT_IN_DESK (the background tapped), GLOBAL_TOAST (no permission, too long). A voice
// row whose clip has arrived is put in front of VoiceManager's queue, interrupting.
//
// Life: made by the host (InDeskPanel::setFactory, installed by install()), which adds and removes it.
// The widgets exist from 0.02 s after construction (an action on the panel); a payload given before
// is applied 0.03 s later. Every timed step (the build, the retry, the voice icon's frames, the input
// side's delays) is an action on the panel's own nodes and ends with them.
// Implementation spread over:
//   ChatInDesk.cpp       construction, the payload, the mention list and its rule
//   ChatInDeskRows.cpp   the history rows and their taps
//   ChatInDeskInput.cpp  the input box, sending, the permission cover and the iOS input bar
// Frame-loop thread only.
#pragma once

#include "modules/game/oxacomponents/InDeskPanel.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng::ui {
class Button;
class ListView;
class TextField;
class Widget;
} // namespace eng::ui

class ChatInDesk : public InDeskPanel {
public:
    static constexpr const char* TAG = "ChatInDesk";
    static constexpr float BUILD_DELAY = 0.02f;
    static constexpr float DATA_RETRY = 0.03f;
    static constexpr float VOICE_FRAME = 0.4f;
    static constexpr float KEYBOARD_SETTLE = 0.2f; // editing ends this long after the box returns
    static constexpr float BAR_CLOSE_DELAY = 0.1f;
    static constexpr float BAR_RISE_DELAY = 0.27f;
    static constexpr float HEAD_WIDTH = 70;
    static constexpr int INPUT_MAX = 45;
    static constexpr int BAR_INPUT_MAX = 100;
    static constexpr int IOS_BAR_VERSION = 5;

    // Registers the maker of the "chat" panel with the panel host.
    static void install();
    static std::shared_ptr<ChatInDesk> create();

    // Nothing, or {nick}: "@nick " in the input box, the mention button hidden, the bar opened in the
    // input-bar mode.
    void updateWithData(const nlohmann::json& data) override;
    void refreshRecord() override;

    // --- read by tests and the play driver's visits ---
    bool built() const { return built_; }
    std::size_t rowCount() const { return rows_.size(); }
    std::shared_ptr<eng::ui::Widget> rowAt(std::size_t i) const;
    bool mentionListShown() const { return mentionShown_; }
    std::shared_ptr<eng::ui::Widget> widget(const std::string& name) const;

    float line_max_width = 0;
    float fontSize = 25;
    // --- input state ---
    std::shared_ptr<eng::ui::TextField> editwords;
    bool isOnKeyBoard = false;
    bool isIosVersion = false;
    bool isShowVirtualEditBoxing = false;
    std::shared_ptr<eng::ui::Widget> chat_edit_box_for_ios;
    std::shared_ptr<eng::ui::TextField> editName;
    std::string contentstr;

private:
    struct Row {
        std::shared_ptr<eng::ui::Widget> item;
        std::size_t record = 0;
        bool mine = false;
        std::string voiceIcon; // the voice icon's own image, shown again after its animation
    };

    void build();
    void setUp();
    // The player may chat: seated, or the room owner.
    bool mayChat() const;

    // --- the mention list and button (ChatInDesk.cpp) ---
    // Shows the mention button when the rule allows it; hide() always hides it.
    void showAnteButton();
    void hideAnteButton();
    void openMentionList();
    void closeMentionList();
    void mentionTapped(const std::string& nick);

    // --- rows (ChatInDeskRows.cpp) ---
    void buildRow(std::size_t record);
    void fillEmoji(const std::shared_ptr<eng::ui::Widget>& item, const nlohmann::json& record, bool mine);
    void fillVoice(const std::shared_ptr<eng::ui::Widget>& item, const nlohmann::json& record, bool mine);
    float fillText(const std::shared_ptr<eng::ui::Widget>& item, const nlohmann::json& record);
    void rowTapped(std::size_t rowIndex);
    void playVoiceRow(const Row& row, const nlohmann::json& entry);
    // Row and mention-row taps are ignored while the bar is open, and on iOS while the keyboard is up.
    bool rowTapsIgnored() const;

    // --- input (ChatInDeskInput.cpp) ---
    void buildInput();
    void onEditEvent(int type);
    void coverTapped();
    void sendTapped();
    void sendText(const std::string& text);
    float oneLineWidth(const std::string& text) const;
    void openBar();
    void closeBar();
    void barReturned();
    void barSendTapped();
    void keyboardShown(const nlohmann::json& answer);
    void keyboardHidden();
    void setInputText(const std::string& text);
    std::string inputText() const;
    void backgroundTapped();

    std::shared_ptr<eng::ui::Widget> layout_;
    std::shared_ptr<eng::ui::ListView> listRecord_;
    std::shared_ptr<eng::ui::ListView> listAnte_;
    std::shared_ptr<eng::ui::Widget> itemRight_, itemLeft_, itemAnte_;
    std::shared_ptr<eng::ui::Widget> btnAnte_, btnSend_, cover_;
    std::vector<Row> rows_;
    std::vector<std::string> emojiNames_;
    bool built_ = false;
    bool mentionShown_ = false;
    bool barListening_ = false;
    std::optional<nlohmann::json> pending_; // a payload that came before the widgets
};
