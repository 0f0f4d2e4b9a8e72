// SecurePanel: the base of the insurance pool module's panels. A panel is a node of the dialog layer
// named after its kind (the node name of its short name), whose content is one layout of res/ui/secure
// loaded centred, with its body placed at a design height (scaled with the screen height from the
// 1334-point design). A tap on the layout's background "bg" raises ET.REMOVE_INSURANCE_LAYER {name =
// the short name}; the panel never removes itself otherwise, except where its kind says so. Requests go
// out through GameNet with the default time-out and their answers are not read. Frame-loop thread only.
#pragma once

#include "common/Util.h"
#include "engine/core/Node.h"
#include "engine/ui/Widget.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

class SecurePanel : public eng::Node {
public:
    static constexpr const char* TAG = "SecurePanel";
    static constexpr float DESIGN_HEIGHT = 1334;

    const std::string& shortName() const { return shortName_; }
    const std::shared_ptr<eng::ui::Widget>& root() const { return root_; }
    template <class W> std::shared_ptr<W> widget(const std::string& name) const {
        return root_ ? eng::ui::Widget::seekAs<W>(root_, name) : nullptr;
    }

protected:
    // `shortName`: "buy", "tips", "list", "give", "supply" or "rule".
    explicit SecurePanel(std::string shortName);

    // Loads the layout of a resource-table key and places the widget `body` at the design height `y`;
    // false (logged) when the layout cannot be loaded.
    bool loadLayout(const std::string& resKey, const std::string& body, float y);
    // The background's tap raises the removal of this panel's short name.
    void closeOnBackground();
    static void removeLayer(const std::optional<std::string>& shortName);
    static void send(int cmd, nlohmann::json body);
    static void toast(const std::string& txt);
    // The pool's heads: added on a child, cut to a circle, from the portrait address, `size` wide.
    static Util::HeadOptions headOptions(float size);
    // The default head follows the own user's sex.
    static int ownSex();
    // A tap on a widget of the layout runs `fn`.
    void onTap(const std::string& name, std::function<void()> fn) const;

private:
    std::string shortName_;
    std::shared_ptr<eng::ui::Widget> root_;
};
