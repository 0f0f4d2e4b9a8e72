/*
 * Keeps the items in their own ordered vector beside the inner container's children, and turns
 * that order into positions only when needed. Changes to the list or its settings just set
 * refreshPending_; the layout is done by refreshView, which visit reaches before drawing and the
 * base class reaches through prepareForScroll before a jump or timed scroll. Items whose parent is
 * no longer the inner container are dropped before an index is used, so indices count attached
 * items only.
 */
#include "engine/ui/ListView.h"

#include <algorithm>

namespace eng::ui {

std::shared_ptr<ListView> ListView::create() {
    return std::make_shared<ListView>();
}

ListView::ListView() {
    setDirection(Direction::VERTICAL);
}

void ListView::pushBackDefaultItem() {
    if (model_)
        pushBackCustomItem(model_->clone());
}

void ListView::pushBackCustomItem(const std::shared_ptr<Widget>& item) {
    insertCustomItem(item, items_.size());
}

void ListView::insertCustomItem(const std::shared_ptr<Widget>& item, std::size_t index) {
    if (!item)
        return;
    dropDetachedItems();
    // Index 9 in a list of 3 becomes 3, which is end(), so the item is appended.
    index = std::min(index, items_.size());
    items_.insert(items_.begin() + static_cast<long>(index), item);
    // The child's z order does not affect its place in the row: that comes from items_ alone.
    getInnerContainer()->addChild(item, item->getLocalZOrder());
    refreshPending_ = true;
}

void ListView::removeItem(std::size_t index) {
    dropDetachedItems();
    if (index >= items_.size())
        return;
    // This copy keeps the widget alive between the erase and removeChild.
    auto item = items_[index];
    items_.erase(items_.begin() + static_cast<long>(index));
    getInnerContainer()->removeChild(item, true);
    refreshPending_ = true;
}

void ListView::removeLastItem() {
    dropDetachedItems();
    if (!items_.empty())
        removeItem(items_.size() - 1);
}

void ListView::removeAllItems() {
    items_.clear();
    // Empties the whole inner container, so children that were added without being items go too.
    ScrollView::removeAllChildren(true);
    refreshPending_ = true;
}

void ListView::removeAllChildren(bool cleanup) {
    items_.clear();
    ScrollView::removeAllChildren(cleanup);
    refreshPending_ = true;
}

const std::vector<std::shared_ptr<Widget>>& ListView::getItems() {
    dropDetachedItems();
    return items_;
}

std::shared_ptr<Widget> ListView::getItem(std::size_t index) {
    dropDetachedItems();
    return index < items_.size() ? items_[index] : nullptr;
}

long ListView::getIndex(const std::shared_ptr<Widget>& item) {
    dropDetachedItems();
    auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : static_cast<long>(it - items_.begin());
}

void ListView::setItemsMargin(float margin) {
    itemsMargin_ = margin;
    refreshPending_ = true;
}

void ListView::setGravity(LinearGravity g) {
    gravity_ = g;
    refreshPending_ = true;
}

void ListView::dropDetachedItems() {
    // An item moved to another parent counts as gone, just like one with no parent. The order of
    // the rest is kept.
    const Node* inner = getInnerContainer().get();
    auto gone = [inner](const std::shared_ptr<Widget>& w) { return w->getParent() != inner; };
    if (std::erase_if(items_, gone) > 0)
        refreshPending_ = true;
}

void ListView::refreshView() {
    dropDetachedItems();
    // Cleared after the drop, which may have set it.
    refreshPending_ = false;
    bool horizontalList = getDirection() == Direction::HORIZONTAL;
    LayoutType type = horizontalList ? LayoutType::HORIZONTAL : LayoutType::VERTICAL;
    const Size& view = getContentSize();
    float length = measureLinear(items_, type, itemsMargin_);
    // Across the direction the container takes the view's size. The length may be raised: 170
    // measured in a view 300 high gives 300, which is why the layout below reads the size back.
    setInnerContainerSize(horizontalList ? Size{length, view.height} : Size{view.width, length});
    LinearGravity g = gravity_;
    // Only the local value falls back, so getGravity still returns NONE.
    if (g == LinearGravity::NONE)
        g = horizontalList ? LinearGravity::TOP : LinearGravity::LEFT;
    layoutLinear(items_, type, getInnerContainerSize(), g, itemsMargin_);
}

void ListView::prepareForScroll() {
    // May set the flag, so a detached item alone is enough to cause a new layout.
    dropDetachedItems();
    if (refreshPending_)
        refreshView();
}

void ListView::onSizeChanged() {
    ScrollView::onSizeChanged();
    refreshPending_ = true;
}

void ListView::visit(DrawContext& ctx, const AffineTransform& parentWorld, const Color4B& parentDisplayed) {
    // A hidden list keeps its request pending until it is shown.
    if (isVisible())
        prepareForScroll();
    ScrollView::visit(ctx, parentWorld, parentDisplayed);
}

std::shared_ptr<Widget> ListView::createCloneInstance() const {
    return ListView::create();
}

void ListView::copySpecialProperties(const Widget& model) {
    ScrollView::copySpecialProperties(model);
    const auto& m = static_cast<const ListView&>(model);
    itemsMargin_ = m.itemsMargin_;
    gravity_ = m.gravity_;
    // The copy gets its own model, so changing one list's model leaves the other's alone.
    model_ = m.model_ ? m.model_->clone() : nullptr;
    refreshPending_ = true;
}

void ListView::copyClonedWidgetChildren(const Widget& model) {
    const auto& m = static_cast<const ListView&>(model);
    // Goes through pushBackCustomItem so that the clones are listed as items and not merely
    // children. The model is const and cannot drop detached items, so they are skipped here.
    for (const auto& item : m.items_)
        if (item->getParent() == m.getInnerContainer().get())
            pushBackCustomItem(item->clone());
}

} // namespace eng::ui
