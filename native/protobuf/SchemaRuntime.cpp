/*
 * Imports .proto schemas at run time and makes, parses and serializes messages of the types they
 * define. An import fills the importer's pool; names are looked up there, and the factory turns a
 * descriptor into an empty prototype, from which both heap and arena messages are made. Messages
 * depend on that pool and factory, so each carries a reference to its runtime, in the deleter of a
 * heap message or in the holder of an arena one. Standard exceptions thrown while importing,
 * parsing or serializing are caught and become false or null, with a log line.
 */
#include "native/protobuf/SchemaRuntime.h"

#include "native/NativeLog.h"

#include <google/protobuf/arena.h>
#include <google/protobuf/compiler/importer.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/message.h>
#include <google/protobuf/stubs/logging.h>

#include <atomic>
#include <cstddef>
#include <mutex>

namespace native::pb {
namespace gp = google::protobuf;

namespace {

void routeProtobufLog(gp::LogLevel level, const char* filename, int line, const std::string& message) {
    LogLevel ours = LogLevel::Debug;
    switch (level) {
    case gp::LOGLEVEL_INFO:
        ours = LogLevel::Info;
        break;
    case gp::LOGLEVEL_WARNING:
        ours = LogLevel::Warn;
        break;
    // Errors and fatal messages both land here. After a fatal one protobuf does not carry on as
    // usual: it throws or aborts once the handler returns, which is why the calls below sit in try
    // blocks.
    default:
        ours = LogLevel::Error;
        break;
    }
    log(ours, "protobuf",
        std::string(filename ? filename : "?") + ":" + std::to_string(line) + " " + message);
}

// Gathers what the importer reports into one text, a line per report, and logs each at once.
// Warnings are kept too, so a text that is not empty does not by itself mean that an import
// failed.
class CollectingErrors : public gp::compiler::MultiFileErrorCollector {
public:
    void AddError(const std::string& filename, int line, int column, const std::string& message) override {
        add("error", filename, line, column, message);
    }
    void AddWarning(const std::string& filename, int line, int column, const std::string& message) override {
        add("warning", filename, line, column, message);
    }

    // Returns a copy and leaves the text in place, so it can be read repeatedly until the next
    // import clears it.
    std::string take() {
        std::lock_guard<std::mutex> lock(mutex_);
        return text_;
    }
    void clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        text_.clear();
    }

private:
    void add(const char* kind, const std::string& filename, int line, int column,
             const std::string& message) {
        std::string text = filename + ":" + std::to_string(line + 1) + ":" + std::to_string(column + 1) +
                           ": " + kind + ": " + message;
        log(LogLevel::Error, SchemaRuntime::TAG, text);
        std::lock_guard<std::mutex> lock(mutex_);
        if (!text_.empty()) {
            text_ += "\n";
        }
        text_ += text;
    }

    std::mutex mutex_;
    std::string text_;
};

} // namespace

// Declaration order is destruction order in reverse: the factory and importer go before the
// source tree and the collector they point at.
struct SchemaRuntime::Impl {
    gp::compiler::DiskSourceTree sourceTree;
    CollectingErrors errors;
    gp::compiler::Importer importer{&sourceTree, &errors};
    gp::DynamicMessageFactory factory{importer.pool()};
    std::mutex importMutex;
};

std::shared_ptr<SchemaRuntime> SchemaRuntime::create(std::vector<std::string> searchDirs) {
    static std::once_flag once;
    // The log handler is global to the process, so it is installed once, before the first runtime
    // exists, and serves all later ones.
    std::call_once(once, [] { gp::SetLogHandler(&routeProtobufLog); });
    return std::make_shared<SchemaRuntime>(Passkey{}, std::move(searchDirs));
}

SchemaRuntime::SchemaRuntime(Passkey, std::vector<std::string> searchDirs) : impl_(std::make_unique<Impl>()) {
    for (const auto& dir : searchDirs) {
        // The empty virtual path makes each directory a root: "a/b.proto" is looked for as
        // dir/a/b.proto, in the order the directories were given.
        impl_->sourceTree.MapPath("", dir);
    }
}

namespace {
std::atomic<uint64_t>& destroyedRuntimes() {
    static std::atomic<uint64_t> count{0};
    return count;
}
} // namespace

SchemaRuntime::~SchemaRuntime() {
    // Freed here rather than with the members, so that the descriptors are already gone when the
    // count goes up.
    impl_.reset();
    ++destroyedRuntimes();
}

uint64_t SchemaRuntime::generation() {
    return destroyedRuntimes().load(std::memory_order_relaxed);
}

bool SchemaRuntime::import(const std::string& fileName) {
    std::lock_guard<std::mutex> lock(impl_->importMutex);
    // Cleared under the import lock, so the kept text tells of the latest import alone.
    impl_->errors.clear();
    const gp::FileDescriptor* file = nullptr;
    try {
        file = impl_->importer.Import(fileName);
    } catch (const std::exception& e) {
        log(LogLevel::Error, TAG, std::string("import failed: ") + e.what());
        return false;
    }
    if (file == nullptr) {
        log(LogLevel::Error, TAG, "cannot import " + fileName);
        return false;
    }
    return true;
}

std::string SchemaRuntime::lastError() const {
    return impl_->errors.take();
}

const gp::Descriptor* SchemaRuntime::findMessage(std::string_view fullName) const {
    return impl_->importer.pool()->FindMessageTypeByName(std::string(fullName));
}

MessagePtr SchemaRuntime::newMessage(std::string_view fullName) {
    const gp::Message* empty = prototype(fullName);
    if (empty == nullptr) {
        return nullptr;
    }
    auto self = shared_from_this();
    // The deleter's captured reference keeps the factory and pool alive until the message has been
    // deleted. Releasing the runtime first would leave the message with a dangling descriptor.
    return MessagePtr(empty->New(), [self](gp::Message* m) { delete m; });
}

ConstMessagePtr SchemaRuntime::parse(std::string_view fullName, std::string_view bytes) {
    MessagePtr message = newMessage(fullName);
    if (!message) {
        return nullptr;
    }
    // Zero bytes parse successfully, as a message with no field set.
    if (!parseInto(*message, bytes)) {
        log(LogLevel::Warn, TAG, "bytes are not a " + std::string(fullName));
        return nullptr;
    }
    return message;
}

namespace {

// A decoded message and the memory it lives in. The arena's first block lies in the same allocation
// as the arena, so a push of a few kilobytes costs one allocation; a larger one takes further blocks.
// Members go in reverse order: the arena (and the message in it) before the runtime whose
// descriptors it was made from.
struct ArenaMessage {
    static constexpr size_t kBlock = 768;

    explicit ArenaMessage(std::shared_ptr<const SchemaRuntime> owner)
        : runtime(std::move(owner)), arena(options(block)) {}

    static gp::ArenaOptions options(char* first) {
        gp::ArenaOptions o;
        // The address of the block is enough at this point: it is declared before the arena, so
        // its storage exists when the arena starts to use it, and outlives it on destruction.
        o.initial_block = first;
        o.initial_block_size = kBlock;
        o.start_block_size = 4096;
        return o;
    }

    std::shared_ptr<const SchemaRuntime> runtime;
    alignas(std::max_align_t) char block[kBlock];
    gp::Arena arena;
};

} // namespace

const gp::Message* SchemaRuntime::prototype(std::string_view fullName) {
    const gp::Descriptor* desc = findMessage(fullName);
    if (desc == nullptr) {
        log(LogLevel::Error, TAG, "no message type named " + std::string(fullName));
        return nullptr;
    }
    // The factory owns the prototype and gives the same one for the same descriptor, so callers
    // must not delete it.
    return impl_->factory.GetPrototype(desc);
}

ConstMessagePtr SchemaRuntime::parseInArena(const gp::Message& prototype, std::string_view bytes) {
    auto holder = std::make_shared<ArenaMessage>(shared_from_this());
    // The message belongs to the arena and must not be deleted on its own; on a failed parse,
    // dropping the holder frees it with everything read so far.
    gp::Message* message = prototype.New(&holder->arena);
    bool parsed = false;
    try {
        parsed = message->ParsePartialFromArray(bytes.data(), static_cast<int>(bytes.size()));
    } catch (const std::exception& e) {
        log(LogLevel::Error, TAG, std::string("parse failed: ") + e.what());
    }
    if (!parsed) {
        log(LogLevel::Warn, TAG, "bytes are not a " + prototype.GetDescriptor()->full_name());
        return nullptr;
    }
    // This pointer shares the holder's count but points at the message, so the last reader to let
    // go destroys the arena, the block and then the reference to the runtime.
    return ConstMessagePtr(std::move(holder), message);
}

// After a false result the message may still hold the fields read before the failure, so its
// content should not be used.
bool SchemaRuntime::parseInto(gp::Message& message, std::string_view bytes) {
    try {
        message.Clear();
        return message.ParsePartialFromArray(bytes.data(), static_cast<int>(bytes.size()));
    } catch (const std::exception& e) {
        log(LogLevel::Error, TAG, std::string("parse failed: ") + e.what());
        return false;
    }
}

bool SchemaRuntime::serialize(const gp::Message& message, std::string& out) {
    try {
        out.clear();
        return message.SerializePartialToString(&out);
    } catch (const std::exception& e) {
        log(LogLevel::Error, TAG, std::string("serialize failed: ") + e.what());
        return false;
    }
}

// The success flag is dropped here. An empty message also gives an empty string, so a caller that
// must tell failure from emptiness needs the other overload.
std::string SchemaRuntime::serialize(const gp::Message& message) {
    std::string out;
    serialize(message, out);
    return out;
}

} // namespace native::pb
