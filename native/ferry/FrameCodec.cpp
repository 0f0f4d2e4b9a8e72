/*
 * Writes frames as length-prefixed bytes and cuts a received byte stream back into frames. feed
 * appends whatever arrives to one buffer, and next moves start_ past each whole frame, so a caller
 * repeats next until it stops returning Frame. A bad length sets failed_, after which feed ignores
 * input until reset.
 */
#include "native/ferry/FrameCodec.h"

namespace ferry {
namespace {

void putU32(std::string& out, uint32_t v) {
    out.push_back(static_cast<char>((v >> 24) & 0xff));
    out.push_back(static_cast<char>((v >> 16) & 0xff));
    out.push_back(static_cast<char>((v >> 8) & 0xff));
    out.push_back(static_cast<char>(v & 0xff));
}

uint32_t getU32(const char* p) {
    // The unsigned char step keeps a byte such as 0xff from being sign-extended into the higher
    // bits.
    auto b = [p](int i) { return static_cast<uint32_t>(static_cast<unsigned char>(p[i])); };
    return (b(0) << 24) | (b(1) << 16) | (b(2) << 8) | b(3);
}

} // namespace

bool FrameCodec::encode(const Frame& frame, std::string& out) {
    if (frame.body.size() > kMaxFrameLength - kHeaderLength) {
        return false;
    }
    out.reserve(out.size() + 4 + kHeaderLength + frame.body.size());
    // A 5-byte body gives length 18 and 22 bytes in all.
    putU32(out, static_cast<uint32_t>(kHeaderLength + frame.body.size()));
    putU32(out, frame.cmd);
    putU32(out, frame.seq);
    putU32(out, static_cast<uint32_t>(frame.ret));
    out.push_back(static_cast<char>(frame.flag));
    out.append(frame.body);
    return true;
}

std::string FrameCodec::encode(const Frame& frame) {
    std::string out;
    // A refused body leaves the result empty.
    encode(frame, out);
    return out;
}

void FrameDecoder::feed(const void* data, std::size_t size) {
    if (failed_ || size == 0) {
        return;
    }
    // Drop consumed bytes before growing, so a long-lived connection does not keep its history.
    if (start_ > 0 && start_ >= buffer_.size() / 2) {
        buffer_.erase(0, start_);
        start_ = 0;
    }
    buffer_.append(static_cast<const char*>(data), size);
}

FrameDecoder::Result FrameDecoder::next(Frame& out) {
    if (failed_) {
        return Result::Error;
    }
    const std::size_t avail = buffer_.size() - start_;
    if (avail < 4) {
        return Result::NeedMore;
    }
    const char* p = buffer_.data() + start_;
    const uint32_t length = getU32(p);
    // Checked before waiting for the body, so a bad length fails at once instead of buffering
    // towards it.
    if (length < FrameCodec::kHeaderLength || length > FrameCodec::kMaxFrameLength) {
        failed_ = true;
        return Result::Error;
    }
    // avail is at least 4 here, so the subtraction cannot wrap.
    if (avail - 4 < length) {
        return Result::NeedMore;
    }
    out.cmd = getU32(p + 4);
    out.seq = getU32(p + 8);
    out.ret = static_cast<int32_t>(getU32(p + 12));
    out.flag = static_cast<uint8_t>(p[16]);
    out.body.assign(p + 4 + FrameCodec::kHeaderLength, length - FrameCodec::kHeaderLength);
    start_ += 4 + length;
    if (start_ == buffer_.size()) {
        buffer_.clear();
        start_ = 0;
    }
    return Result::Frame;
}

void FrameDecoder::reset() {
    buffer_.clear();
    start_ = 0;
    failed_ = false;
}

} // namespace ferry
