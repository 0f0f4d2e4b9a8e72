#include "modules/game/components/LockDesk.h"

namespace table {

std::shared_ptr<LockDesk> LockDesk::create(const Options& options) {
    auto dialog = std::make_shared<LockDesk>();
    dialog->lock_ = options.lock;
    dialog->password_ = options.password;
    return dialog;
}

void LockDesk::close() {}
void LockDesk::sure() {}

} // namespace table
