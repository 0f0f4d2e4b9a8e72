// UserAllIn: a seat's all-in mark (the own seat's rises, the others' sits on the seat). Made by the
// seat at construction, hidden; shown and hidden by the seat's all-in rule and its `ready`. A node of
// the seat. It registers no push events and never writes the model itself. Frame-loop thread only.
#pragma once

#include "engine/core/Node.h"

#include <memory>
#include <optional>
#include <string>

namespace table {

class UserAllIn : public eng::Node {
public:
    static constexpr const char* TAG = "UserAllIn";

    struct Options {
        std::string res;
        std::weak_ptr<eng::Node> parent;
        bool ismy = false;
    };

    static std::shared_ptr<UserAllIn> create(const Options& options);

    void addAllIn(std::optional<bool> visible = std::nullopt);
    void show();
    void hide();

private:
    Options options_;
};

} // namespace table
