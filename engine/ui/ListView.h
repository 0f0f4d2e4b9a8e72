// ListView: a ScrollView whose items stand in a row, in list order: top to bottom (VERTICAL, the
// default) or left to right (HORIZONTAL), with the items' own margins and `itemsMargin` between
// neighbours. The inner container grows to hold them all (never smaller than the view) and keeps
// its top edge in place, so new items appear below; scroll or jump to the bottom to show them.
// Items are laid out before the next draw after any change, before every jump and scroll, or at
// once with refreshView(). An item removed behind the list's back (removeFromParent) leaves the
// list at the next layout. Frame-loop thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/ui/ScrollView.h"

namespace eng::ui {

class ListView : public ScrollView {
public:
    static constexpr const char* TAG = "ListView";
    static std::shared_ptr<ListView> create();
    ListView();

    // The model that pushBackDefaultItem clones.
    void setItemModel(const std::shared_ptr<Widget>& model) { model_ = model; }
    const std::shared_ptr<Widget>& getItemModel() const { return model_; }
    void pushBackDefaultItem();
    void pushBackCustomItem(const std::shared_ptr<Widget>& item);
    // An index past the end appends.
    void insertCustomItem(const std::shared_ptr<Widget>& item, std::size_t index);
    // An index out of range is ignored.
    void removeItem(std::size_t index);
    void removeLastItem();
    void removeAllItems();
    const std::vector<std::shared_ptr<Widget>>& getItems();
    std::shared_ptr<Widget> getItem(std::size_t index);
    // -1 when the widget is not an item.
    long getIndex(const std::shared_ptr<Widget>& item);

    void setItemsMargin(float margin);
    float getItemsMargin() const { return itemsMargin_; }
    // Placement across the direction for items without a gravity of their own.
    void setGravity(LinearGravity g);
    LinearGravity getGravity() const { return gravity_; }
    void refreshView();
    void requestRefreshView() { refreshPending_ = true; }

    void removeAllChildren(bool cleanup = true) override;
    void visit(DrawContext& ctx, const AffineTransform& parentWorld, const Color4B& parentDisplayed) override;
    std::string getDescription() const override { return "ListView"; }

protected:
    std::shared_ptr<Widget> createCloneInstance() const override;
    void copySpecialProperties(const Widget& model) override;
    void copyClonedWidgetChildren(const Widget& model) override;
    void onSizeChanged() override;
    void prepareForScroll() override;

private:
    void dropDetachedItems();

    std::vector<std::shared_ptr<Widget>> items_;
    std::shared_ptr<Widget> model_;
    float itemsMargin_ = 0.f;
    LinearGravity gravity_ = LinearGravity::NONE;
    bool refreshPending_ = true;
};

} // namespace eng::ui
