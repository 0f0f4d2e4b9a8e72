/*
 * Holds the typed text, decides what the label shows for it, and tracks which field receives
 * keyboard input. One weak reference shared by the fields names the attached one; insertText() and
 * deleteBackward() do nothing for a field it does not name. Changes to text or look go through
 * refresh(), which chooses between placeholder, mask and plain text and then sizes or centres the
 * label. Events are sent after the state has changed, so a listener reads the new values.
 */
#include "engine/ui/TextField.h"

#include "engine/ui/Utf8.h"

namespace eng::ui {

namespace {
// Being weak, the reference does not keep a field alive: once the attached field is destroyed,
// lock() gives null and no field counts as attached.
std::weak_ptr<TextField>& attached() {
    static std::weak_ptr<TextField> field;
    return field;
}
} // namespace

std::shared_ptr<TextField> TextField::create(const std::string& placeholder, const std::string& font,
                                             float fontSize) {
    auto f = std::make_shared<TextField>();
    f->setFontName(font);
    f->setFontSize(fontSize);
    f->setPlaceHolder(placeholder);
    return f;
}

TextField::TextField() : label_(Label::createWithSystemFont("", "", 24.f)) {
    label_->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    addRenderer(label_);
    Widget::ignoreContentAdaptWithSize(true);
    setTouchEnabled(true);
    refresh();
}

TextField::~TextField() = default;

std::shared_ptr<TextField> TextField::getAttached() {
    return attached().lock();
}

bool TextField::isAttachedWithIME() const {
    return attached().lock().get() == this;
}

std::string TextField::limited(const std::string& s) const {
    // With the limit on, a maximum of 3 turns "abcde" into "abc", and a maximum of 0 leaves
    // nothing.
    return maxLengthEnabled_ ? utf8::prefix(s, maxLength_) : s;
}

void TextField::setString(const std::string& text) {
    text_ = limited(text);
    refresh();
}

std::size_t TextField::getStringLength() const {
    return utf8::length(text_);
}

void TextField::setPlaceHolder(const std::string& text) {
    placeholder_ = text;
    refresh();
}

void TextField::setPlaceHolderColor(const Color4B& color) {
    placeholderColor_ = color;
    refresh();
}

void TextField::setTextColor(const Color4B& color) {
    textColor_ = color;
    refresh();
}

void TextField::setFontName(const std::string& font) {
    label_->setFontName(font);
    refresh();
}

void TextField::setFontSize(float size) {
    label_->setFontSize(size);
    refresh();
}

void TextField::setMaxLengthEnabled(bool on) {
    maxLengthEnabled_ = on;
    // Setting the text to itself applies the limit to what is already there. Characters cut this
    // way do not come back when the limit is raised or turned off.
    setString(text_);
}

void TextField::setMaxLength(std::size_t n) {
    maxLength_ = n;
    setString(text_);
}

void TextField::setPasswordEnabled(bool on) {
    password_ = on;
    refresh();
}

void TextField::setPasswordStyleText(const std::string& ch) {
    // Only the first character is kept, so the mask has one sign for each character of the text.
    passwordChar_ = ch.empty() ? "*" : utf8::prefix(ch, 1);
    refresh();
}

void TextField::refresh() {
    if (text_.empty()) {
        label_->setString(placeholder_);
        label_->setTextColor(placeholderColor_);
    } else if (password_) {
        std::string masked;
        // Counts characters rather than bytes: a two-byte letter adds one mask sign.
        for (std::size_t i = 0, n = utf8::length(text_); i < n; ++i)
            masked += passwordChar_;
        label_->setString(masked);
        label_->setTextColor(textColor_);
    } else {
        label_->setString(text_);
        label_->setTextColor(textColor_);
    }
    if (isIgnoreContentAdaptWithSize())
        setContentSizeFromRenderer(label_->getContentSize());
    else
        onSizeChanged();
}

void TextField::onSizeChanged() {
    const Size& s = getContentSize();
    label_->setPosition(s.width * 0.5f, s.height * 0.5f);
}

void TextField::notify(EventType t) {
    if (eventCallback_) {
        auto fn = eventCallback_;
        fn(this, t);
    }
}

void TextField::attachWithIME() {
    if (isAttachedWithIME())
        return;
    // The previous field is detached first, so its DETACH_WITH_IME event comes before this field's
    // ATTACH_WITH_IME.
    if (auto other = attached().lock())
        other->detachWithIME();
    attached() = std::static_pointer_cast<TextField>(shared_from_this());
    notify(EventType::ATTACH_WITH_IME);
}

void TextField::detachWithIME() {
    if (!isAttachedWithIME())
        return;
    // Keeps the sender valid if the listener releases the field during the event.
    auto keep = shared_from_this();
    attached().reset();
    notify(EventType::DETACH_WITH_IME);
}

void TextField::insertText(const std::string& typed) {
    if (!isAttachedWithIME())
        return;
    auto keep = shared_from_this();
    // Text after the first newline is discarded: "ab\ncd" inserts "ab" and then detaches. Without
    // a newline, find() returns npos and substr() takes the whole string.
    auto done = typed.find('\n');
    std::string add = typed.substr(0, done);
    if (!add.empty()) {
        std::string before = text_;
        text_ = limited(text_ + add);
        // When the field is full the limit drops the typed characters, and no event is sent for an
        // unchanged text.
        if (text_ != before) {
            refresh();
            notify(EventType::INSERT_TEXT);
        }
    }
    if (done != std::string::npos)
        detachWithIME();
}

void TextField::deleteBackward() {
    if (!isAttachedWithIME() || text_.empty())
        return;
    utf8::popBack(text_);
    refresh();
    notify(EventType::DELETE_BACKWARD);
}

void TextField::onTouchEnded(const Touch& touch) {
    // Read before the base call, which clears the highlight. The field is attached last, after the
    // touch and click callbacks have run.
    bool inside = isHighlighted();
    auto keep = shared_from_this();
    Widget::onTouchEnded(touch);
    if (inside)
        attachWithIME();
}

std::shared_ptr<Widget> TextField::createCloneInstance() const {
    return TextField::create();
}

void TextField::copySpecialProperties(const Widget& model) {
    const auto& m = static_cast<const TextField&>(model);
    label_->setFontName(m.label_->getFontName());
    label_->setFontSize(m.label_->getFontSize());
    placeholder_ = m.placeholder_;
    textColor_ = m.textColor_;
    placeholderColor_ = m.placeholderColor_;
    maxLengthEnabled_ = m.maxLengthEnabled_;
    maxLength_ = m.maxLength_;
    password_ = m.password_;
    passwordChar_ = m.passwordChar_;
    // Taken without limited(), as the model's text and limit are copied together. One refresh() at
    // the end serves all the fields.
    text_ = m.text_;
    refresh();
}

} // namespace eng::ui
