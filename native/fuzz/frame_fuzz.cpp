// Feeds random bytes to the frame decoder in random-sized pieces. Every frame it hands out must
// encode back to exactly the bytes it came from, and it must never hand out anything after an error.
#include "native/ferry/FrameCodec.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte picks the piece size, so the same stream is also tried split in odd places.
    const size_t piece = 1 + data[0] % 64;
    const std::string stream(reinterpret_cast<const char*>(data + 1), size - 1);

    ferry::FrameDecoder decoder;
    std::string consumed;
    bool failed = false;
    for (size_t at = 0; at < stream.size(); at += piece) {
        decoder.feed(stream.substr(at, piece));
        ferry::Frame frame;
        for (;;) {
            auto result = decoder.next(frame);
            if (result == ferry::FrameDecoder::Result::NeedMore) {
                break;
            }
            if (result == ferry::FrameDecoder::Result::Error) {
                failed = true;
                break;
            }
            if (failed) {
                std::abort();
            }
            consumed += ferry::FrameCodec::encode(frame);
        }
        if (failed) {
            ferry::Frame after;
            if (decoder.next(after) != ferry::FrameDecoder::Result::Error) {
                std::abort();
            }
            break;
        }
    }
    if (stream.compare(0, consumed.size(), consumed) != 0) {
        std::abort();
    }
    if (!failed && consumed.size() + decoder.pending() != stream.size()) {
        std::abort();
    }
    return 0;
}
