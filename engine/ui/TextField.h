// TextField: a one-line text input. A tap (a touch that ends inside) attaches it to the input
// method (the keyboard); the platform then feeds typed text with insertText and the delete key with
// deleteBackward, and the done key ("\n" in the typed text) detaches it. One field at a time is
// attached: attaching another detaches the first. While empty the placeholder shows in the
// placeholder colour. With a maximum length, text beyond that many characters (UTF-8 characters,
// not bytes) is dropped, typed or set by code. In password mode every character shows as the
// password character. Events: ATTACH_WITH_IME, DETACH_WITH_IME, INSERT_TEXT, DELETE_BACKWARD.
// Frame-loop thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/render/Label.h"
#include "engine/ui/Widget.h"

namespace eng::ui {

class TextField : public Widget {
public:
    static constexpr const char* TAG = "TextField";
    enum class EventType { ATTACH_WITH_IME, DETACH_WITH_IME, INSERT_TEXT, DELETE_BACKWARD };
    using EventCallback = std::function<void(TextField* sender, EventType type)>;

    static std::shared_ptr<TextField> create(const std::string& placeholder = "",
                                             const std::string& font = "", float fontSize = 24.f);
    TextField();
    ~TextField() override;

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    std::size_t getStringLength() const;
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return placeholder_; }
    void setPlaceHolderColor(const Color4B& color);
    void setTextColor(const Color4B& color);
    void setFontName(const std::string& font);
    void setFontSize(float size);
    float getFontSize() const { return label_->getFontSize(); }
    void setMaxLengthEnabled(bool on);
    bool isMaxLengthEnabled() const { return maxLengthEnabled_; }
    void setMaxLength(std::size_t n);
    std::size_t getMaxLength() const { return maxLength_; }
    void setPasswordEnabled(bool on);
    bool isPasswordEnabled() const { return password_; }
    void setPasswordStyleText(const std::string& ch);
    void addEventListener(EventCallback fn) { eventCallback_ = std::move(fn); }

    void attachWithIME();
    void detachWithIME();
    bool isAttachedWithIME() const;
    // Typed text from the platform; ignored while not attached.
    void insertText(const std::string& typed);
    void deleteBackward();
    // The attached field, if any (the platform's keyboard feeds it).
    static std::shared_ptr<TextField> getAttached();

    // What the field shows now (the text, masked, or the placeholder).
    const std::string& getDisplayedString() const { return label_->getString(); }
    std::string getDescription() const override { return "TextField"; }
    void onTouchEnded(const Touch& touch) override;

protected:
    std::shared_ptr<Widget> createCloneInstance() const override;
    void copySpecialProperties(const Widget& model) override;
    void onSizeChanged() override;

private:
    void refresh();
    void notify(EventType t);
    std::string limited(const std::string& s) const;

    std::shared_ptr<Label> label_;
    std::string text_, placeholder_;
    Color4B textColor_ = Color4B::WHITE;
    Color4B placeholderColor_{166, 166, 166, 255};
    bool maxLengthEnabled_ = false;
    std::size_t maxLength_ = 0;
    bool password_ = false;
    std::string passwordChar_ = "*";
    EventCallback eventCallback_;
};

} // namespace eng::ui
