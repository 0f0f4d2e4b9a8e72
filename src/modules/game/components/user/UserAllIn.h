// UserAllIn: a seat's all-in mark (the own seat's rises, the others' sits on the seat), a sprite of its
// image. Made by the seat at construction, hidden; shown and hidden by the seat's all-in rule and its
// `ready`. It lies beside the seat's bet pile, offset by the seat point, and the own-flag mark 200
// points lower, its base for the rise. A node of the seat. Frame-loop thread only.
#pragma once

#include "engine/render/Sprite.h"

#include <memory>
#include <optional>
#include <string>

namespace table {

class User;

class UserAllIn : public eng::Sprite {
public:
    static constexpr const char* TAG = "UserAllIn";
    static constexpr int Z = 5;
    static constexpr float OWN_DROP = 200;

    struct Options {
        std::string res;
        std::weak_ptr<User> parent;
        bool ismy = false;
    };

    static std::shared_ptr<UserAllIn> create(const Options& options);

    // Places the mark by the seat's pile and adds it to the seat, shown only when asked.
    void addAllIn(std::optional<bool> visible = std::nullopt);
    void show();
    void hide();
    // Where the mark lies before the own mark rises.
    eng::Vec2 basePosition() const { return base_; }

private:
    Options options_;
    eng::Vec2 base_;
};

} // namespace table
