// TotalChipsLabel: wraps the pot label "lbl_desk_pool_chip" of the panel "pan_desk_pool": `setValue`
// stores the amount (0 when absent) as `chips_num` and writes the text under key `string003` ("Pot: %s")
// with the amount fitted to 100 wide at a font of at most 25. The table view sets it whenever the pot
// changes; the self-check compares `getValue` with the desk model. Frame-loop thread only.
#pragma once

#include "engine/core/Node.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace table {

class TotalChipsLabel {
public:
    static constexpr const char* TAG = "TotalChipsLabel";
    static constexpr float WIDTH = 100;
    static constexpr int FONT = 25;

    explicit TotalChipsLabel(std::shared_ptr<eng::Node> node);

    void setValue(std::optional<int64_t> amount);
    int64_t getValue() const { return chips_num; }
    const std::shared_ptr<eng::Node>& node() const { return node_; }

    int64_t chips_num = 0;

private:
    std::shared_ptr<eng::Node> node_;
};

} // namespace table
