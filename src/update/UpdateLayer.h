// UpdateLayer: the full-screen layer of the hot update, which is also the loading screen of every
// start-up. Built by UpdateManager::initUI on a scene at z 10001, above every root layer, swallowing
// every touch: the background (its bottom on the screen's bottom edge), the icon at 0.7 of the
// height, the loading animation (11 frames, 0.15 s each, for ever) at the centre, and, hidden until an
// update downloads, the progress container 180 below the centre holding the bar and, 50 above its
// centre, the label "<lead text><percent>%". The mobile-data prompt (title, size line, the patch's
// text, skip and update buttons) and the layer's own toast queue are shown on it on demand.
// Frame-loop thread; owned by its scene.
#pragma once

#include "engine/core/Node.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng::ui {
class LoadingBar;
}

class UpdateLayer : public eng::Node {
public:
    static constexpr const char* TAG = "UpdateLayer";
    static constexpr float PROGRESS_BELOW_CENTRE = 180.f;
    static constexpr float LABEL_ABOVE_BAR = 50.f;

    static std::shared_ptr<UpdateLayer> create();

    // The progress container shown at `percent` (0 to 100), or hidden.
    void showProgress(int percent);
    void hideProgress();
    // The bar's percent while the container shows.
    std::optional<int> progressPercent() const;
    void hideLoading();
    bool isLoadingShown() const;

    // The prompt before a large download over mobile data; the container is hidden meanwhile.
    void showPrompt(std::uint64_t sizeKB, const std::string& prompt, std::function<void()> onSkip,
                    std::function<void()> onUpdate);
    // Takes away the title, its two lines and the buttons.
    void removePrompt();
    bool isPromptShown() const { return !prompt_.empty(); }

    // Queues a toast; a text already queued is ignored.
    void showToast(const std::string& text);
    // The texts queued and not yet faded in.
    const std::deque<std::string>& toastQueue() const { return toastQueue_; }

    eng::ui::LoadingBar* bar() const { return bar_.get(); }

private:
    void build();
    void startToast();

    std::shared_ptr<eng::Node> progress_;
    std::shared_ptr<eng::ui::LoadingBar> bar_;
    std::shared_ptr<eng::Node> label_;
    std::shared_ptr<eng::Node> loading_;
    std::vector<std::shared_ptr<eng::Node>> prompt_;
    std::deque<std::string> toastQueue_;
    std::vector<std::weak_ptr<eng::Node>> toastsShown_;
};
