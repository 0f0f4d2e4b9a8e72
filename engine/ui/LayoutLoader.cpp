/*
 * Turns a JSON layout document into a tree of widgets, logging mistakes and building whatever
 * remains usable. The text is parsed, build checks the top level, and buildWidget picks an entry
 * by "type", runs that type's reader, applies the common fields and recurses into the children. An
 * "include" goes back through load for another file and lays its own common fields over that root,
 * with includeDepth shared by the nested loads to stop cycles. Fields wraps a JSON object and
 * remembers which keys were asked for, so unknown ones are reported after the readers have run. A
 * separate walk gathers image names for preloading.
 */
#include "engine/ui/LayoutLoader.h"

#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/render/RenderPaths.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/TextField.h"
#include "engine/ui/UiLog.h"

namespace eng::ui {

using nlohmann::json;

namespace {

constexpr const char* TAG = LayoutLoader::TAG;

// The fields of one widget object: typed reads that log a wrong kind and leave the default, and a
// record of what was read so that unknown fields can be reported.
class Fields {
public:
    // Holds references to the object and the source name, so both must outlive the Fields. The
    // path is copied, because callers also pass temporaries such as path + ".layoutParameter".
    Fields(const json& obj, const std::string& source, const std::string& path)
        : obj_(obj), source_(source), path_(path) {}

    // Marks the key as used whether or not it is present or of the right kind, so a bad value gets
    // its own message and is not reported as unknown too. Readers ask here before indexing:
    // operator[] on a const json with a missing key is undefined behaviour.
    bool has(const char* key) {
        used_.insert(key);
        return obj_.contains(key);
    }

    void bad(const char* key, const std::string& expected) {
        uiLog(TAG, "layout '" + source_ + "': widget '" + path_ + "': field '" + key + "' must be " +
                       expected + "; ignored");
    }

    bool str(const char* key, std::string& out) {
        return typed(
            key, out, [](const json& v) { return v.is_string(); }, "a string");
    }

    bool number(const char* key, float& out) {
        return typed(
            key, out, [](const json& v) { return v.is_number(); }, "a number");
    }

    // Rejects fractions and also 5.0, which the parser stores as a floating-point number.
    bool integer(const char* key, int& out, int lo, int hi) {
        return typed(
            key, out,
            [lo, hi](const json& v) {
                // The bounds are compared as long long, before the value is narrowed to int:
                // 3000000000 is rejected here and does not wrap into the range.
                return v.is_number_integer() && v.get<long long>() >= lo && v.get<long long>() <= hi;
            },
            "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
    }

    bool boolean(const char* key, bool& out) {
        return typed(
            key, out, [](const json& v) { return v.is_boolean(); }, "true or false");
    }

    // out must have room for n floats. It is written after the length and each element have been
    // checked, so a half-valid array such as [1, "a"] changes nothing.
    bool numbers(const char* key, std::size_t n, float* out, const std::string& expected) {
        if (!has(key))
            return false;
        const json& v = obj_[key];
        if (!v.is_array() || v.size() != n)
            return bad(key, expected), false;
        for (const auto& e : v)
            if (!e.is_number())
                return bad(key, expected), false;
        for (std::size_t i = 0; i < n; ++i)
            out[i] = v[i].get<float>();
        return true;
    }

    bool vec2(const char* key, Vec2& out) {
        float f[2];
        if (!numbers(key, 2, f, "[x, y]"))
            return false;
        out = {f[0], f[1]};
        return true;
    }

    bool size(const char* key, Size& out) {
        float f[2];
        if (!numbers(key, 2, f, "[width, height] of numbers not below 0"))
            return false;
        // numbers() checks the kind and count alone, so the sign is tested here. Zero is accepted.
        if (f[0] < 0.f || f[1] < 0.f)
            return bad(key, "[width, height] of numbers not below 0"), false;
        out = {f[0], f[1]};
        return true;
    }

    bool rect(const char* key, Rect& out) {
        float f[4];
        if (!numbers(key, 4, f, "[x, y, width, height]"))
            return false;
        out = {f[0], f[1], f[2], f[3]};
        return true;
    }

    bool color(const char* key, Color3B& out) {
        float f[3];
        const char* expected = "[r, g, b] of whole numbers 0 to 255";
        if (!numbers(key, 3, f, expected))
            return false;
        // The range is tested first, which keeps the cast to int in bounds. The round trip through
        // int then finds fractions: 127.5 becomes 127 and differs, so it is rejected, while 255.0
        // passes.
        for (float c : f)
            if (c < 0.f || c > 255.f || c != static_cast<float>(static_cast<int>(c)))
                return bad(key, expected), false;
        out = {static_cast<std::uint8_t>(f[0]), static_cast<std::uint8_t>(f[1]),
               static_cast<std::uint8_t>(f[2])};
        return true;
    }

    // One of `names` (mapped to values); anything else is logged.
    template <class E> bool choice(const char* key, const std::map<std::string, E>& names, E& out) {
        // A value that is not a string is logged by str(). A string that is not a key gets the
        // accepted words in the map's sorted order, for layoutType: "absolute", "horizontal",
        // "vertical".
        std::string s;
        if (!str(key, s))
            return false;
        auto it = names.find(s);
        if (it == names.end()) {
            std::string list;
            for (const auto& [n, _] : names)
                list += (list.empty() ? "" : ", ") + ("\"" + n + "\"");
            return bad(key, "one of " + list), false;
        }
        out = it->second;
        return true;
    }

    // Call after the last read of the object, since a key nobody has asked for by then counts as
    // unknown. A reader should therefore ask for each field it understands, even one that has no
    // effect in the current combination.
    void reportUnknown() {
        for (const auto& [key, _] : obj_.items())
            if (!used_.count(key))
                uiLog(TAG, "layout '" + source_ + "': widget '" + path_ + "': unknown field '" + key +
                               "'; ignored");
    }

    // For values whose kind the caller inspects itself, such as nested objects. The key must
    // exist, so call has() first.
    const json& raw(const char* key) {
        used_.insert(key);
        return obj_[key];
    }

private:
    // A single value that `accepts` takes, read into out; anything else is logged as not `expected`.
    template <class T, class Accepts>
    bool typed(const char* key, T& out, Accepts accepts, const std::string& expected) {
        if (!has(key))
            return false;
        const json& v = obj_[key];
        // The kind is tested before get<T>(), which throws a json::type_error on a mismatch. On
        // failure out keeps the caller's default.
        if (!accepts(v))
            return bad(key, expected), false;
        out = v.get<T>();
        return true;
    }

    const json& obj_;
    const std::string& source_;
    std::string path_;
    std::set<std::string> used_;
};

// Shared by the gravity of a list view and that of a layoutParameter, so a word added here becomes
// valid in both.
const std::map<std::string, LinearGravity> GRAVITIES{
    {"left", LinearGravity::LEFT},
    {"top", LinearGravity::TOP},
    {"right", LinearGravity::RIGHT},
    {"bottom", LinearGravity::BOTTOM},
    {"centerVertical", LinearGravity::CENTER_VERTICAL},
    {"centerHorizontal", LinearGravity::CENTER_HORIZONTAL},
};

void readLayout(Fields& f, Layout& w) {
    Color3B c;
    if (f.color("backgroundColor", c))
        w.setBackGroundColor(c);
    int opacity = 255;
    if (f.integer("backgroundOpacity", opacity, 0, 255))
        w.setBackGroundColorOpacity(static_cast<std::uint8_t>(opacity));
    bool scale9 = false;
    Rect insets;
    // The insets are read even with the switch off, so that capInsets is not reported as unknown.
    // They reach the widget only when backgroundScale9 is true.
    f.boolean("backgroundScale9", scale9);
    f.rect("capInsets", insets);
    if (scale9)
        w.setBackGroundImageScale9Enabled(true, insets);
    std::string image;
    if (f.str("backgroundImage", image))
        w.setBackGroundImage(image);
    bool clip = false;
    if (f.boolean("clipping", clip))
        w.setClippingEnabled(clip);
    LayoutType type = LayoutType::ABSOLUTE;
    static const std::map<std::string, LayoutType> types{{"absolute", LayoutType::ABSOLUTE},
                                                         {"vertical", LayoutType::VERTICAL},
                                                         {"horizontal", LayoutType::HORIZONTAL}};
    if (f.choice("layoutType", types, type))
        w.setLayoutType(type);
}

// Starts with readLayout, so the background, clipping and layoutType fields work on a scroll view
// too. readListView builds on this in the same way, and a field added to readLayout reaches all
// three types.
void readScrollView(Fields& f, ScrollView& w) {
    readLayout(f, w);
    static const std::map<std::string, ScrollView::Direction> dirs{
        {"none", ScrollView::Direction::NONE},
        {"vertical", ScrollView::Direction::VERTICAL},
        {"horizontal", ScrollView::Direction::HORIZONTAL},
        {"both", ScrollView::Direction::BOTH}};
    ScrollView::Direction d{};
    if (f.choice("direction", dirs, d))
        w.setDirection(d);
    bool on = false;
    if (f.boolean("bounce", on))
        w.setBounceEnabled(on);
    if (f.boolean("inertia", on))
        w.setInertiaScrollEnabled(on);
}

void readListView(Fields& f, ListView& w) {
    readScrollView(f, w);
    float margin = 0.f;
    if (f.number("itemsMargin", margin))
        w.setItemsMargin(margin);
    LinearGravity g{};
    if (f.choice("gravity", GRAVITIES, g))
        w.setGravity(g);
}

// An image widget's nine-slice switch and its insets, each set on its own (ImageView, Button).
template <class W> void readScale9(Fields& f, W& w) {
    bool scale9 = false;
    Rect insets;
    if (f.boolean("scale9", scale9))
        w.setScale9Enabled(scale9);
    if (f.rect("capInsets", insets))
        w.setCapInsets(insets);
}

// A bar widget's nine-slice switch, which takes the insets with it (Slider, LoadingBar).
template <class W> void readBarScale9(Fields& f, W& w) {
    bool on = false;
    Rect insets;
    // Read before the switch because the setter takes both at once. capInsets without a scale9
    // field is accepted but does nothing.
    f.rect("capInsets", insets);
    if (f.boolean("scale9", on))
        w.setScale9Enabled(on, insets);
}

template <class W> void readPercent(Fields& f, W& w) {
    float p = 0.f;
    if (f.number("percent", p))
        w.setPercent(p);
}

// The font, size and colour of a text widget (Text, TextField).
template <class W> void readFont(Fields& f, W& w) {
    std::string font;
    if (f.str("font", font))
        w.setFontName(font);
    float size = 0.f;
    if (f.number("fontSize", size))
        w.setFontSize(size);
    Color3B c;
    // The file gives three channels, so the text colour is set fully opaque. Transparency comes
    // from the common "opacity" field.
    if (f.color("textColor", c))
        w.setTextColor(Color4B(c, 255));
}

void readImageView(Fields& f, ImageView& w) {
    readScale9(f, w);
    std::string image;
    if (f.str("image", image))
        w.loadTexture(image);
}

void readButton(Fields& f, Button& w) {
    readScale9(f, w);
    // The three state images go to the widget in a single call, made even if none is given, and a
    // state left out is passed as an empty string. text is reused for the font and the title,
    // which works because it is used only after a successful read.
    std::string normal, pressed, disabled, text;
    f.str("normal", normal);
    f.str("pressed", pressed);
    f.str("disabled", disabled);
    w.loadTextures(normal, pressed, disabled);
    if (f.str("titleFont", text))
        w.setTitleFontName(text);
    float size = 0.f;
    if (f.number("titleFontSize", size))
        w.setTitleFontSize(size);
    Color3B c;
    if (f.color("titleColor", c))
        w.setTitleColor(c);
    if (f.str("title", text))
        w.setTitleText(text);
    bool on = false;
    if (f.boolean("zoomOnPress", on))
        w.setPressedActionEnabled(on);
    if (f.number("zoomScale", size))
        w.setZoomScale(size);
    if (f.color("disabledTint", c))
        w.setDisabledTint(c);
}

void readText(Fields& f, Text& w) {
    readFont(f, w);
    static const std::map<std::string, TextHAlignment> hs{
        {"left", TextHAlignment::LEFT}, {"center", TextHAlignment::CENTER}, {"right", TextHAlignment::RIGHT}};
    static const std::map<std::string, TextVAlignment> vs{
        {"top", TextVAlignment::TOP}, {"center", TextVAlignment::CENTER}, {"bottom", TextVAlignment::BOTTOM}};
    TextHAlignment h{};
    if (f.choice("hAlign", hs, h))
        w.setTextHorizontalAlignment(h);
    TextVAlignment v{};
    if (f.choice("vAlign", vs, v))
        w.setTextVerticalAlignment(v);
    Size area;
    if (f.size("areaSize", area))
        w.setTextAreaSize(area);
    std::string s;
    if (f.str("text", s))
        w.setString(s);
}

void readTextBMFont(Fields& f, TextBMFont& w) {
    std::string map, start, text;
    Size item;
    f.str("charMap", map);
    f.size("itemSize", item);
    // Stays '0' when startChar is missing or invalid.
    int startChar = '0';
    if (f.str("startChar", start)) {
        // size() counts bytes, so "A" gives 65, but a character that UTF-8 encodes in two bytes is
        // refused, as is an empty string.
        if (start.size() == 1)
            startChar = static_cast<unsigned char>(start[0]);
        else
            f.bad("startChar", "a single character");
    }
    if (f.str("text", text))
        w.setString(text);
    // Runs even without a charMap field. The casts drop fractions, so an itemSize of [24.7, 32] is
    // passed as 24 by 32.
    w.setCharMap(map, static_cast<int>(item.width), static_cast<int>(item.height), startChar);
}

void readCheckBox(Fields& f, CheckBox& w) {
    std::string bg, bgSel, cross, bgDis, crossDis;
    f.str("background", bg);
    f.str("backgroundSelected", bgSel);
    f.str("cross", cross);
    f.str("backgroundDisabled", bgDis);
    f.str("crossDisabled", crossDis);
    w.loadTextures(bg, bgSel, cross, bgDis, crossDis);
    // The selected state is applied after the textures have been handed over.
    bool on = false;
    if (f.boolean("selected", on))
        w.setSelected(on);
}

void readSlider(Fields& f, Slider& w) {
    readBarScale9(f, w);
    std::string bar, progress, ball, ballPressed, ballDisabled;
    if (f.str("bar", bar))
        w.loadBarTexture(bar);
    if (f.str("progressBar", progress))
        w.loadProgressBarTexture(progress);
    // The ball images go in together, like a button's, with empty strings for those left out. The
    // percentage comes last, once the bar and ball images have been set.
    f.str("ball", ball);
    f.str("ballPressed", ballPressed);
    f.str("ballDisabled", ballDisabled);
    w.loadSlidBallTextures(ball, ballPressed, ballDisabled);
    readPercent(f, w);
}

void readLoadingBar(Fields& f, LoadingBar& w) {
    readBarScale9(f, w);
    std::string image;
    if (f.str("image", image))
        w.loadTexture(image);
    readPercent(f, w);
    static const std::map<std::string, LoadingBar::Direction> dirs{{"left", LoadingBar::Direction::LEFT},
                                                                   {"right", LoadingBar::Direction::RIGHT}};
    LoadingBar::Direction d{};
    if (f.choice("direction", dirs, d))
        w.setDirection(d);
}

void readTextField(Fields& f, TextField& w) {
    readFont(f, w);
    Color3B c;
    if (f.color("placeholderColor", c))
        w.setPlaceHolderColor(Color4B(c, 255));
    std::string s;
    if (f.str("placeholder", s))
        w.setPlaceHolder(s);
    int maxLength = 0;
    // Zero means no limit: the limit is switched off and the length set to 0. Values up to 1048576
    // switch it on.
    if (f.integer("maxLength", maxLength, 0, 1 << 20)) {
        w.setMaxLengthEnabled(maxLength > 0);
        w.setMaxLength(static_cast<std::size_t>(maxLength));
    }
    bool on = false;
    if (f.boolean("password", on))
        w.setPasswordEnabled(on);
    if (f.str("passwordChar", s))
        w.setPasswordStyleText(s);
    // The text goes in last, when the length limit and the password mode are already set.
    if (f.str("text", s))
        w.setString(s);
}

// How to create one widget type and read its own fields. read casts the widget to that type
// without a check, so pass it only a widget made by the same entry.
struct Kind {
    std::function<std::shared_ptr<Widget>()> make;
    std::function<void(Fields&, Widget&)> read;
};

// Wraps a typed reader so that the table can hold all types alike. The static_cast relies on the
// pairing with make, which creates exactly a T.
template <class T> Kind kind(void (*read)(Fields&, T&)) {
    return {[] { return std::static_pointer_cast<Widget>(std::make_shared<T>()); },
            [read](Fields& f, Widget& w) { read(f, static_cast<T&>(w)); }};
}

// Maps each "type" word to its entry, built on first use. A new widget type needs a reader and a
// line here, and its image fields belong in kImageFields. The "Widget" entry must stay, because
// buildWidget falls back to it for unknown types.
const std::map<std::string, Kind>& kinds() {
    static const std::map<std::string, Kind> k{
        {"Widget", {[] { return Widget::create(); }, [](Fields&, Widget&) {}}},
        {"Layout", kind<Layout>(readLayout)},
        {"Panel", kind<Layout>(readLayout)},
        {"ImageView", kind<ImageView>(readImageView)},
        {"Button", kind<Button>(readButton)},
        {"Text", kind<Text>(readText)},
        {"TextBMFont", kind<TextBMFont>(readTextBMFont)},
        {"CheckBox", kind<CheckBox>(readCheckBox)},
        {"Slider", kind<Slider>(readSlider)},
        {"LoadingBar", kind<LoadingBar>(readLoadingBar)},
        {"ScrollView", kind<ScrollView>(readScrollView)},
        {"ListView", kind<ListView>(readListView)},
        {"TextField", kind<TextField>(readTextField)},
    };
    return k;
}

// Each setter runs only if its field is present and valid. buildInclude depends on this: an
// include that gives just a position leaves the size, name and the rest of the included root as
// they were.
void readCommon(Fields& f, Widget& w) {
    std::string name;
    if (f.str("name", name))
        w.setName(name);
    int i = 0;
    if (f.integer("tag", i, -1, 1 << 30))
        w.setTag(i);
    Size size;
    if (f.size("size", size))
        w.setContentSize(size);
    Vec2 v;
    if (f.vec2("anchor", v))
        w.setAnchorPoint(v);
    if (f.vec2("position", v))
        w.setPosition(v);
    // Takes one number for both axes or a pair: 2 scales evenly, [1, 0.5] halves the height.
    // Anything else falls through to vec2, whose message asks for [x, y].
    if (f.has("scale")) {
        float s = 1.f;
        if (f.raw("scale").is_number() && f.number("scale", s))
            w.setScale(s);
        else if (f.vec2("scale", v))
            w.setScale(v.x, v.y);
    }
    float r = 0.f;
    if (f.number("rotation", r))
        w.setRotation(r);
    bool on = true;
    if (f.boolean("visible", on))
        w.setVisible(on);
    if (f.integer("opacity", i, 0, 255))
        w.setOpacity(static_cast<std::uint8_t>(i));
    Color3B c;
    if (f.color("color", c))
        w.setColor(c);
    if (f.integer("zOrder", i, -(1 << 30), 1 << 30))
        w.setLocalZOrder(i);
    if (f.boolean("touchEnabled", on))
        w.setTouchEnabled(on);
    if (f.boolean("swallowTouches", on))
        w.setSwallowTouches(on);
    if (f.boolean("enabled", on))
        w.setEnabled(on);
    if (f.boolean("bright", on))
        w.setBright(on);
}

void readLayoutParameter(Fields& f, Widget& w, const std::string& source, const std::string& path) {
    if (!f.has("layoutParameter"))
        return;
    const json& p = f.raw("layoutParameter");
    if (!p.is_object()) {
        f.bad("layoutParameter", "an object {\"margin\": [left, top, right, bottom], \"gravity\": ...}");
        return;
    }
    // The nested object gets its own Fields, so its unknown keys are reported under the longer
    // path and not mixed with the widget's.
    Fields pf(p, source, path + ".layoutParameter");
    // Starts from defaults, not from the widget's current parameter. An include that gives only a
    // gravity therefore does not carry over the margin set in the included file.
    LayoutParameter lp;
    float m[4];
    if (pf.numbers("margin", 4, m, "[left, top, right, bottom]"))
        lp.margin = {m[0], m[1], m[2], m[3]};
    pf.choice("gravity", GRAVITIES, lp.gravity);
    pf.reportUnknown();
    w.setLayoutParameter(lp);
}

// Includes nest at most this deep; deeper is a cycle or a mistake.
constexpr int kMaxIncludeDepth = 8;
// Number of includes being loaded at this moment, shared by all builds and without a lock, so
// building must stay on one thread.
int includeDepth = 0;

// The fields that name an image, of every widget type (see the readers above).
constexpr const char* kImageFields[] = {"backgroundImage", "image",
                                        "normal",          "pressed",
                                        "disabled",        "charMap",
                                        "background",      "backgroundSelected",
                                        "cross",           "backgroundDisabled",
                                        "crossDisabled",   "bar",
                                        "progressBar",     "ball",
                                        "ballPressed",     "ballDisabled"};

// A layout's text parsed; false when it does not parse (logged with `report`).
bool parseDocument(const std::string& text, const std::string& source, json& doc, bool report) {
    try {
        // If parse throws, the assignment does not happen and doc is left as it was.
        doc = json::parse(text);
    } catch (const json::exception& e) {
        // The parser's message names the byte and line of the fault.
        if (report)
            uiLog(TAG, "layout '" + source + "': " + e.what() + "; nothing built");
        return false;
    }
    return true;
}

// A layout file's text parsed; false when it cannot be found, read or parsed (logged with `report`).
bool readDocument(const std::string& file, json& doc, bool report) {
    std::string path = RenderPaths::resolve(file);
    if (path.empty()) {
        if (report)
            uiLog(TAG, "layout '" + file + "': file not found; nothing built");
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (report)
            uiLog(TAG, "layout '" + file + "': cannot read " + path + "; nothing built");
        return false;
    }
    std::ostringstream text;
    // An empty file yields an empty string, which the parser rejects, so it ends as a parse error
    // and not as an empty layout.
    text << in.rdbuf();
    return parseDocument(text.str(), file, doc, report);
}

// Appends to out in order of first sight: the widget's own images, then those of its include, then
// its children's. seen drops repeats across the whole walk. depth counts includes, not nesting of
// children, so deep widget trees are not cut off.
void collectImages(const json& widget, bool includes, int depth, std::set<std::string>& seen,
                   std::vector<std::string>& out) {
    if (!widget.is_object()) {
        return;
    }
    // Looks at the field names without regard to the widget's type. An image field missing from
    // the list still works when built but is left out of preloading. Values of the wrong kind are
    // passed over silently, since the build logs them.
    for (const char* key : kImageFields) {
        const auto it = widget.find(key);
        if (it != widget.end() && it->is_string() && !it->get_ref<const std::string&>().empty() &&
            seen.insert(it->get<std::string>()).second) {
            out.push_back(it->get<std::string>());
        }
    }
    const auto include = widget.find("include");
    // The same limit as in buildInclude: depth starts at 0, so includes are followed at depths 0
    // to 7 and the walk covers the files the build would open.
    if (includes && include != widget.end() && include->is_string() && depth < kMaxIncludeDepth) {
        // A file that cannot be read is reported when it is built.
        json doc;
        if (readDocument(include->get<std::string>(), doc, false) && doc.is_object() &&
            doc.contains("root")) {
            collectImages(doc["root"], includes, depth + 1, seen, out);
        }
    }
    const auto kids = widget.find("children");
    if (kids != widget.end() && kids->is_array()) {
        for (const json& kid : *kids) {
            collectImages(kid, includes, depth, seen, out);
        }
    }
}

// {"include": file, ...common fields}: the root of that file, with the include's own common fields
// applied over it.
std::shared_ptr<Widget> buildInclude(Fields& f, const std::string& source, const std::string& where) {
    std::string file;
    if (!f.str("include", file)) {
        return nullptr;
    }
    // A file that includes itself is loaded eight more times, with includeDepth going from 0 to 8,
    // and the next include is skipped. The outer widgets are still built.
    if (includeDepth >= kMaxIncludeDepth) {
        uiLog(TAG, "layout '" + source + "': widget '" + where + "': includes nested more than " +
                       std::to_string(kMaxIncludeDepth) + " deep (a cycle?); '" + file + "' skipped");
        return nullptr;
    }
    // load comes back through build and buildWidget, so includes inside the file see the raised
    // count. It drops again before the result is checked, so a failed load leaves the count
    // balanced.
    ++includeDepth;
    auto w = LayoutLoader::load(file);
    --includeDepth;
    if (!w) {
        return nullptr;
    }
    // Only the common fields and layoutParameter are read here. A "type" or "children" beside
    // "include" is reported as unknown and ignored.
    readCommon(f, *w);
    readLayoutParameter(f, *w, source, where);
    f.reportUnknown();
    return w;
}

// Returns null when nothing can be built, and the caller then skips that widget. index is the
// position in the parent's array, counting skipped siblings.
std::shared_ptr<Widget> buildWidget(const json& obj, const std::string& source, const std::string& parentPath,
                                    std::size_t index) {
    std::string where = parentPath.empty() ? "root" : parentPath + "/" + std::to_string(index);
    if (!obj.is_object()) {
        uiLog(TAG, "layout '" + source + "': widget '" + where + "' must be an object; skipped");
        return nullptr;
    }
    // Names make the path in messages readable. Below a root named "menu", an unnamed third child
    // is "menu/2" and one named "play" is "menu/play". With an unnamed root the path begins with
    // "root".
    if (obj.contains("name") && obj["name"].is_string())
        where = (parentPath.empty() ? "" : parentPath + "/") + obj["name"].get<std::string>();
    Fields f(obj, source, where);
    if (obj.contains("include")) {
        return buildInclude(f, source, where);
    }
    std::string type;
    if (!f.str("type", type)) {
        uiLog(TAG, "layout '" + source + "': widget '" + where + "' has no \"type\"; skipped");
        return nullptr;
    }
    auto it = kinds().find(type);
    if (it == kinds().end())
        uiLog(TAG, "layout '" + source + "': widget '" + where + "': unknown type '" + type +
                       "'; built as a plain Widget");
    // The fallback reads no fields of its own, so those meant for the unknown type are logged as
    // unknown, while the common fields and children still apply. The reference points into a
    // static map and stays valid through the recursion.
    const Kind& k = it == kinds().end() ? kinds().at("Widget") : it->second;
    auto w = k.make();
    // The type's own fields first: images and texts may size the widget; then the common fields.
    k.read(f, *w);
    readCommon(f, *w);
    readLayoutParameter(f, *w, source, where);
    // Covers ListView too, since it derives from ScrollView. innerSize is applied after the common
    // fields, when the outer size has been set. On other types it is reported as unknown.
    if (auto* sv = dynamic_cast<ScrollView*>(w.get())) {
        Size inner;
        if (f.size("innerSize", inner))
            sv->setInnerContainerSize(inner);
    }
    if (f.has("children")) {
        const json& kids = f.raw("children");
        if (!kids.is_array()) {
            f.bad("children", "an array of widgets");
        } else {
            auto* list = dynamic_cast<ListView*>(w.get());
            // A child that fails is left out and its siblings are still built.
            for (std::size_t i = 0; i < kids.size(); ++i) {
                auto child = buildWidget(kids[i], source, where, i);
                if (!child)
                    continue;
                // List items go through the list's own call, in file order. Elsewhere the zOrder
                // that readCommon stored on the child is handed to addChild explicitly.
                if (list)
                    list->pushBackCustomItem(child);
                else
                    w->addChild(child, child->getLocalZOrder());
            }
        }
    }
    // Last, because innerSize and children are asked for just above.
    f.reportUnknown();
    return w;
}

} // namespace

// The source is a label for messages. Unknown top-level fields are logged and do not stop the
// build, but a missing root does.
std::shared_ptr<Widget> LayoutLoader::build(const json& document, const std::string& source) {
    if (!document.is_object() || !document.contains("root")) {
        uiLog(TAG, "layout '" + source + "': expected an object with a \"root\" widget; nothing built");
        return nullptr;
    }
    for (const auto& [key, _] : document.items())
        if (key != "root" && key != "version")
            uiLog(TAG, "layout '" + source + "': unknown top-level field '" + key + "'; ignored");
    // Any other value is logged and the document is still built. The comparison is numeric, so 1.0
    // passes while the string "1" is logged.
    if (document.contains("version") && document["version"] != 1)
        uiLog(TAG, "layout '" + source + "': version " + document["version"].dump() +
                       " is not 1; read as version 1");
    return buildWidget(document["root"], source, "", 0);
}

// Gives each name once. A document without a root gives an empty list and no message, as build
// reports that case.
std::vector<std::string> LayoutLoader::imageNames(const json& document, bool includes) {
    std::vector<std::string> names;
    std::set<std::string> seen;
    if (document.is_object() && document.contains("root")) {
        collectImages(document["root"], includes, 0, seen, names);
    }
    return names;
}

// Never preloads: images are requested as the readers set them.
std::shared_ptr<Widget> LayoutLoader::loadFromString(const std::string& text, const std::string& source) {
    json doc;
    return parseDocument(text, source, doc, true) ? build(doc, source) : nullptr;
}

std::shared_ptr<Widget> LayoutLoader::load(const std::string& file, Images images) {
    json doc;
    if (!readDocument(file, doc, true)) {
        return nullptr;
    }
    // Preloading happens before the build, so the textures are requested together and not one by
    // one as the readers reach them.
    if (images == Images::Preloaded) {
        // Sheet frames are not files: they come with their sheet.
        std::vector<std::string> files;
        // Sprite sheets must already be in the frame cache at this point. A frame whose sheet is
        // not loaded yet is not found and would be passed to preload as a file name.
        for (std::string& name : imageNames(doc)) {
            if (!SpriteFrameCache::getInstance().getSpriteFrameByName(name)) {
                files.push_back(std::move(name));
            }
        }
        TextureCache::getInstance().preload(files);
    }
    return build(doc, file);
}

} // namespace eng::ui
