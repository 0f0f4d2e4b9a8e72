// PlaceholderLayer: the labelled stand-in that a table controller puts on the table view (z 5000)
// for a layer whose module the client does not have yet. A full-screen dim layer naming the layer; it
// swallows the touches under it, as the layer would, and a tap on it raises the layer's own remove event
// {name} (its controller then takes it off). It reads no model and registers no events. Frame-loop thread
// only.
#pragma once

#include "engine/core/Node.h"

#include <memory>
#include <string>

class PlaceholderLayer : public eng::Node {
public:
    static constexpr const char* TAG = "PlaceholderLayer";

    // `removeEvent`: the event a tap raises, with {name}.
    static std::shared_ptr<PlaceholderLayer> create(const std::string& name, int removeEvent);

    const std::string& layerName() const { return name_; }

private:
    void build(int removeEvent);
    std::string name_;
};
