// A message box of the socket library: command number, result code, flag and body, plus the sequence
// number that pairs an answer with its request (set by the library, not by the client). Made by
// ScriptFerry::createBox for requests and by the library for what arrives. Shared by pointer; a box
// is only touched on the frame loop.
#pragma once

#include "native/ferry/Frame.h"

#include <memory>
#include <string>

namespace ferry {

class Box {
public:
    Box() = default;
    explicit Box(Frame frame) : frame_(std::move(frame)) {}

    void setCmd(int cmd) { frame_.cmd = static_cast<uint32_t>(cmd); }
    void setBody(std::string body) { frame_.body = std::move(body); }
    int getCmd() const { return static_cast<int>(frame_.cmd); }
    int getRet() const { return frame_.ret; }
    int getFlag() const { return frame_.flag; }
    const std::string& getBody() const { return frame_.body; }

    uint32_t getSeq() const { return frame_.seq; }
    const Frame& frame() const { return frame_; }
    Frame& frame() { return frame_; }

private:
    Frame frame_;
};

using BoxPtr = std::shared_ptr<Box>;

} // namespace ferry
