/*
 * Connects two buttons to the callbacks given at opening and lets one answer through; the handlers
 * read callbacks_ at the tap, so create can wire them before initWithData has stored anything.
 */
#include "modules/dialog/DialogView.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "modules/dialog/DialogNames.h"

std::shared_ptr<DialogView> DialogView::create() {
    auto v = std::make_shared<DialogView>();
    if (v->loadLayout("jsonDialog")) {
        v->closeOnBackdrop();
        if (const auto sure = v->widget<eng::ui::Button>("btn_sure")) {
            sure->addClickEventListener([v = v.get()](eng::ui::Widget*) { v->answer(v->callbacks_.sureCb); });
        }
        if (const auto cancel = v->widget<eng::ui::Button>("btn_cancel")) {
            cancel->addClickEventListener(
                [v = v.get()](eng::ui::Widget*) { v->answer(v->callbacks_.cancelCb); });
        }
    }
    v->popIn();
    return v;
}

DialogView::DialogView() : DialogPopup(DialogName::dialog) {}

void DialogView::initWithData(const nlohmann::json& data, const DialogCallbacks& callbacks) {
    callbacks_ = callbacks;
    // Content that is missing or not a string is passed over, as get would throw on another type.
    if (data.is_object() && data.contains("content") && data["content"].is_string()) {
        if (const auto content = widget<eng::ui::Text>("lbl_content")) {
            content->setString(data["content"].get<std::string>());
        }
    }
}

void DialogView::answer(const std::function<void()>& cb) {
    if (answered_) {
        return;
    }
    // Set before the callback runs, so a second tap or a nested call during it is dropped.
    answered_ = true;
    // The popup may be closed by the answer itself (it may open another popup or leave the desk): keep
    // it alive until the close is asked.
    const auto keep = shared_from_this();
    if (cb) {
        // cb refers into callbacks_; the copy keeps the running function whole if that member
        // changes meanwhile.
        const auto fn = cb;
        fn();
    }
    requestClose();
}
