// GlobalView: the overlay view on the root layer Global. Least form: an empty layer the size of the
// window. Frame-loop thread only.
#pragma once

#include "framework/vc/View.h"

class GlobalView : public View {
public:
    static constexpr const char* TAG = "GlobalView";

    GlobalView();
    std::shared_ptr<eng::Node> getRoot() override;
    const char* tag() const override { return TAG; }
};
