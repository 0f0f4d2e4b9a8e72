// DialogView: the confirmation popup "dialog" (layout GameRes.jsonDialog): a text and two buttons.
// Opened with {content?} and the answers sureCb and cancelCb (DialogCallbacks, each optional): a
// given content replaces the text of lbl_content, else the layout's own text stays. btn_sure calls
// sureCb, btn_cancel cancelCb, each when present, and then asks for the popup's close; a tap on the
// backdrop only closes, without an answer. Each answer runs at most once per popup. Pops in.
// Frame-loop thread only.
#pragma once

#include "modules/dialog/DialogPopup.h"

class DialogView : public DialogPopup {
public:
    static constexpr const char* TAG = "DialogView";

    static std::shared_ptr<DialogView> create();
    DialogView();

    void initWithData(const nlohmann::json& data, const DialogCallbacks& callbacks) override;

private:
    // Runs the answer (when there is one), then asks for the close.
    void answer(const std::function<void()>& cb);

    DialogCallbacks callbacks_;
    bool answered_ = false;
};
