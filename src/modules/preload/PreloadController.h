// PreloadController: the preload module. The registry constructs it at start-up and nothing shows it.
// Its construction registers PRELOAD_JSON_END (whole run), on which preloadEnd removes PreloadLayer
// with clean-up and drops the view. initView makes a PreloadView, or, when PreloadLayer is already
// gone, ends the module at once and makes none. Frame-loop thread only.
#pragma once

#include "framework/vc/Controller.h"

class PreloadController : public Controller {
public:
    static constexpr const char* TAG = "PreloadController";

    void initGlobalEvent() override;
    void initModuleEvent() override {}
    void removeModuleEvent() override {}
    std::shared_ptr<View> initView(const Args& args) override;
    void remove() override;
    void preloadEnd();

    const char* tag() const override { return TAG; }
};
