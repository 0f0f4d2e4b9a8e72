// CBoxButton: one tick box of the pre-action boxes (Check or fold, Call amount, Check). A touch
// ending on a clickable box plays "BTN" and toggles the tick; `setNumber` rewrites the label only when
// the amount changes. It registers no push events and never writes the model itself. Frame-loop thread only.
#pragma once

#include "engine/core/Node.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace table {

class CBoxButton {
public:
    static constexpr const char* TAG = "CBoxButton";

    CBoxButton(std::shared_ptr<eng::Node> node, int index);

    void click();
    void domark();
    void unmark();
    bool isMark() const { return marked_; }
    // Runs with the box on every tick or untick.
    void setCallback(std::function<void(CBoxButton&)> cb);
    void setNumber(int64_t n);
    int64_t getNumber() const { return number_; }
    void show();
    void hide();
    void setEnable(bool on);
    int index() const { return index_; }

private:
    std::shared_ptr<eng::Node> node_;
    int index_ = 1;
    bool marked_ = false;
    int64_t number_ = 0;
    std::function<void(CBoxButton&)> callback_;
};

} // namespace table
