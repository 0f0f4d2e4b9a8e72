// PreloadView: the preload module's view on PreloadLayer. It builds the layouts of the resource keys
// "gameViewJson", "gameChatJson" and "globalPromit", last to first, 0.2 s apart, each added to itself
// and removed again at once (to warm the caches), then dispatches PRELOAD_JSON_END. The timed steps
// are actions on the view, so they die with it. Frame-loop thread only.
#pragma once

#include "framework/vc/View.h"

#include <functional>
#include <string>
#include <vector>

class PreloadView : public View {
public:
    static constexpr const char* TAG = "PreloadView";
    static constexpr float STEP_SECONDS = 0.2f;

    // Builds the node tree of a layout file; set by the layout loader (an empty node until then).
    using LayoutBuilder = std::function<std::shared_ptr<eng::Node>(const std::string& path)>;
    static void setLayoutBuilder(LayoutBuilder builder);

    PreloadView();
    std::shared_ptr<eng::Node> getRoot() override;
    void enter() override;
    const char* tag() const override { return TAG; }

private:
    void next();

    std::vector<std::string> keys_;
};
