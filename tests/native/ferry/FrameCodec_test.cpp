/*
 * Checks the byte layout of ferry frames and how the decoder rebuilds them from a stream. Frames
 * are encoded, then cut up or corrupted, and fed to a FrameDecoder, whose next() is called for the
 * outcome. The decoder keeps unread bytes between calls and, after a bad length, a failure that
 * lasts until reset().
 */
#include "native/ferry/FrameCodec.h"

#include <gtest/gtest.h>

using ferry::Frame;
using ferry::FrameCodec;
using ferry::FrameDecoder;

namespace {
// Builds the four big-endian bytes without the codec, so a byte-order mistake there can't cancel
// out: u32(15) is 00 00 00 0f.
std::string u32(uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}
} // namespace

TEST(FrameCodec, LayoutIsBigEndianLengthCmdSeqRetFlagBody) {
    Frame f{0x01020304, 7, -2, 1, "ab"};
    // The length leaves out its own 4 bytes: cmd, seq and ret take 4 each and flag 1, which with
    // the 2-byte body makes 15.
    EXPECT_EQ(FrameCodec::encode(f), u32(15) + u32(0x01020304) + u32(7) + u32(0xfffffffe) + "\x01" + "ab");
}

TEST(FrameCodec, DecodesFramesSplitAnywhereAndBackToBack) {
    const Frame a{120, 1, 0, 0, "hello"};
    const Frame b{1020, 0, 1071, 1, std::string("\0\xff", 2)};
    const Frame c{7, 2, 0, 0, ""};
    const std::string wire = FrameCodec::encode(a) + FrameCodec::encode(b) + FrameCodec::encode(c);
    // 17 bytes are one length field plus header, so that chunk size first cuts just before the
    // body of `a`.
    for (size_t chunk : {size_t(1), size_t(5), size_t(17), wire.size()}) {
        SCOPED_TRACE(chunk);
        FrameDecoder d;
        std::vector<Frame> got;
        for (size_t i = 0; i < wire.size(); i += chunk) {
            d.feed(wire.substr(i, chunk));
            Frame f;
            FrameDecoder::Result r;
            // One feed may complete several frames, so the decoder is drained before more bytes go
            // in.
            while ((r = d.next(f)) == FrameDecoder::Result::Frame) {
                got.push_back(f);
            }
            EXPECT_EQ(r, FrameDecoder::Result::NeedMore);
        }
        EXPECT_EQ(got, (std::vector<Frame>{a, b, c}));
        EXPECT_EQ(d.pending(), 0u);
    }
}

TEST(FrameCodec, BadLengthsAreStickyErrors) {
    struct Case {
        const char* name;
        std::string bytes;
        FrameDecoder::Result result;
    };
    // The smallest legal length is 13, a header with no body.
    const Case cases[] = {
        {"length below the header", u32(12) + std::string(12, 'x'), FrameDecoder::Result::Error},
        {"zero length", u32(0), FrameDecoder::Result::Error},
        {"over 4 MiB", u32(FrameCodec::kMaxFrameLength + 1), FrameDecoder::Result::Error},
        {"all ones", std::string(64, '\xff'), FrameDecoder::Result::Error},
        {"exactly 4 MiB waits for its bytes", u32(FrameCodec::kMaxFrameLength) + "abc",
         FrameDecoder::Result::NeedMore},
        {"truncated header waits", u32(13) + "abc", FrameDecoder::Result::NeedMore},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameDecoder d;
        d.feed(c.bytes);
        Frame f;
        EXPECT_EQ(d.next(f), c.result);
        if (c.result == FrameDecoder::Result::Error) {
            // After a bad length the next frame boundary is unknown, so even a good frame is
            // refused until reset() drops the old bytes.
            d.feed(FrameCodec::encode(Frame{1, 1, 0, 0, "ok"}));
            EXPECT_EQ(d.next(f), FrameDecoder::Result::Error);
            EXPECT_TRUE(d.failed());
            d.reset();
            d.feed(FrameCodec::encode(Frame{1, 1, 0, 0, "ok"}));
            EXPECT_EQ(d.next(f), FrameDecoder::Result::Frame);
        }
    }
}

TEST(FrameCodec, RefusesToEncodeBodyOverTheLimit) {
    std::string out = "keep";
    // The limit covers header and body, so this body is one byte too long.
    Frame big{1, 1, 0, 0, std::string(FrameCodec::kMaxFrameLength - FrameCodec::kHeaderLength + 1, 'x')};
    EXPECT_FALSE(FrameCodec::encode(big, out));
    EXPECT_EQ(out, "keep");
    big.body.pop_back();
    EXPECT_TRUE(FrameCodec::encode(big, out));
    FrameDecoder d;
    // encode() appends to `out`, so the 4 bytes of "keep" come before the frame.
    d.feed(out.substr(4));
    Frame f;
    EXPECT_EQ(d.next(f), FrameDecoder::Result::Frame);
    EXPECT_EQ(f, big);
}
