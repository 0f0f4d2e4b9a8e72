// IButton: the table's plain button wrapper over a layout button: unless `keep`, its children and
// title are removed; a release plays "BTN" and calls the callback with the button; a button that is
// not clickable refuses touches. It registers no push events and never writes the model itself. Frame-loop
// thread only.
#pragma once

#include "engine/core/Node.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace table {

class IButton {
public:
    static constexpr const char* TAG = "IButton";

    struct Name {
        std::optional<std::string> name;
        std::optional<int> tag;
        std::optional<std::string> content;
    };
    struct Status {
        std::optional<std::string> coat; // a resource key: a centred sprite replaces the children
        std::optional<int64_t> number;   // a centred number node replaces them
        std::optional<bool> fllow;
        std::function<void(IButton&)> callback;
        nlohmann::json value;
    };

    IButton(std::shared_ptr<eng::Node> node, bool keep = false);

    void setCallback(std::function<void(IButton&)> cb);
    void click();
    void setName(const Name& n);
    void setSelect(std::optional<bool> on);
    // Without an argument enables and shows; with one only shows.
    void show(std::optional<bool> onlyShow = std::nullopt);
    void hide();
    void setEnable(bool on);
    void changeStatus(const Status& status);

    Name name;
    std::optional<bool> select;
    bool clickable = true;
    const std::shared_ptr<eng::Node>& node() const { return node_; }

private:
    std::shared_ptr<eng::Node> node_;
    std::function<void(IButton&)> callback_;
};

} // namespace table
