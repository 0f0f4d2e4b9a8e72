// TotalChipsLabel: wraps the pot label node "lbl_desk_pool_chip": `setValue` stores the amount (0
// when absent) and writes the text under key `string003` ("Pot: %s") with the amount fitted to 100
// wide at a font of at most 25. The self-check compares `getValue` with the desk model.
// It registers no push events and never writes the model itself. Frame-loop thread only.
#pragma once

#include "engine/core/Node.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace table {

class TotalChipsLabel {
public:
    static constexpr const char* TAG = "TotalChipsLabel";

    explicit TotalChipsLabel(std::shared_ptr<eng::Node> node);

    void setValue(std::optional<int64_t> amount);
    int64_t getValue() const { return value_; }
    const std::shared_ptr<eng::Node>& node() const { return node_; }

private:
    std::shared_ptr<eng::Node> node_;
    int64_t value_ = 0;
};

} // namespace table
