// The wire framing shared by the socket library and the game server. Every integer is big-endian:
//   length u32 (the bytes that follow it) | cmd u32 | seq u32 | ret i32 | flag u8 | body
// `encode` writes one frame. `FrameDecoder` is fed bytes as they arrive and hands out whole frames;
// a length below the fixed header or above kMaxFrameLength is an error that sticks (the peer is no
// longer in step, so the connection must be dropped). Not thread-safe: one decoder per connection.
#pragma once

#include "native/ferry/Frame.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ferry {

class FrameCodec {
public:
    static constexpr const char* TAG = "FrameCodec";
    // Bytes after the length field that every frame has: cmd, seq, ret, flag.
    static constexpr uint32_t kHeaderLength = 13;
    // Largest accepted value of the length field (4 MiB).
    static constexpr uint32_t kMaxFrameLength = 4u * 1024u * 1024u;

    // Appends the encoded frame to `out`. A body longer than the limit allows is refused (false).
    static bool encode(const Frame& frame, std::string& out);
    static std::string encode(const Frame& frame);
};

class FrameDecoder {
public:
    enum class Result { NeedMore, Frame, Error };

    void feed(const void* data, std::size_t size);
    void feed(std::string_view bytes) { feed(bytes.data(), bytes.size()); }

    // Takes the next whole frame out of what was fed. Frame: `out` holds it. NeedMore: wait for
    // bytes. Error: the stream is broken; every later call says Error as well.
    Result next(Frame& out);

    // Bytes fed but not yet handed out as a frame (a truncated frame when the peer has closed).
    std::size_t pending() const { return buffer_.size() - start_; }
    bool failed() const { return failed_; }
    void reset();

private:
    std::string buffer_;
    std::size_t start_ = 0; // first byte not yet consumed
    bool failed_ = false;
};

} // namespace ferry
