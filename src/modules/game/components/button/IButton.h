// IButton: the table's plain button wrapper over a layout button: unless `keep`, its children are
// removed and its title emptied; a release plays "BTN" and calls the callback with the button (the one
// set at construction only logs); a button that is not `clickable` refuses touches and is tinted
// (75, 75, 75). `changeStatus` can dress it with a centred sprite or a centred number node (digits
// of `res020` with an optional sign before them and a unit sign after). Destroying the wrapper takes
// its listener off the button.
// Frame-loop thread only.
#pragma once

#include "engine/core/Node.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace eng::ui {
class Widget;
}

namespace table {

class IButton {
public:
    static constexpr const char* TAG = "IButton";
    static constexpr int DIGIT_WIDTH = 27;
    static constexpr int DIGIT_HEIGHT = 42;

    struct Name {
        std::optional<std::string> name;
        std::optional<int> tag;
        std::optional<std::string> content;
    };
    struct Status {
        std::optional<std::string> coat; // a resource key: a centred sprite replaces the children
        std::optional<int64_t> number;   // a centred number node replaces them
        std::optional<bool> fllow;       // the number node starts with its sign
        std::function<void(IButton&)> callback;
        nlohmann::json value;
    };

    IButton(std::shared_ptr<eng::Node> node, bool keep = false);
    ~IButton();
    IButton(const IButton&) = delete;
    IButton& operator=(const IButton&) = delete;

    void setCallback(std::function<void(IButton&)> cb);
    void click();
    // Stores the fields that are given.
    void setName(const Name& n);
    void setSelect(std::optional<bool> on);
    // Without an argument enables and shows; with one only shows.
    void show(std::optional<bool> onlyShow = std::nullopt);
    void hide();
    void setEnable(bool on);
    void changeStatus(const Status& status);
    // The number node: the digits of n (Util::getFormat) between an optional sign and a unit sign,
    // anchored at its centre.
    static std::shared_ptr<eng::Node> _genNumberNode(int64_t n, bool withPrefix,
                                                     const std::optional<std::string>& prefixImage = {});

    Name name;
    std::optional<bool> select;
    bool clickable = true;
    nlohmann::json value = 0;
    const std::shared_ptr<eng::Node>& node() const { return node_; }

private:
    std::shared_ptr<eng::Node> node_;
    std::shared_ptr<eng::ui::Widget> widget_;
    std::function<void(IButton&)> callback_;
};

} // namespace table
