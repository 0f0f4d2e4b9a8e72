// GameController: the table controller. The module registry constructs it first at start-up. This is
// its least form: the table's requests, pushes and view are added by the table core; until then it
// registers no events and makes no view. Frame-loop thread only.
#pragma once

#include "framework/vc/Controller.h"

class GameController : public Controller {
public:
    static constexpr const char* TAG = "GameController";

    void initGlobalEvent() override;
    void initModuleEvent() override {}
    void removeModuleEvent() override {}
    std::shared_ptr<View> initView(const Args& args) override;

    const char* tag() const override { return TAG; }
};
