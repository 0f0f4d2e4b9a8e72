/*
 * Copies the fields of an answer row into a plain Row, then orders and classifies such rows by
 * chips, status and hasCards, so rowOf has to run before sort and winForm.
 */
#include "modules/game/oxacomponents/RecordRows.h"

#include <algorithm>

namespace RecordRows {

Row rowOf(const native::pb::MessageReader& row, int index) {
    Row r;
    r.index = index;
    r.uin = row.getInt("uin").value_or(0);
    r.chips = row.getInt("chips").value_or(0);
    r.status = row.getInt("status").value_or(0);
    // An absent hand type becomes -1, which keeps it apart from a sent 0.
    r.formation = row.getInt("max_cards_formation").value_or(-1);
    r.hasCards = row.count("hold_cards") > 0 || row.count("show_cards") > 0;
    return r;
}

void sort(std::vector<Row>& rows, int64_t ownUin) {
    std::stable_sort(rows.begin(), rows.end(), [ownUin](const Row& a, const Row& b) {
        const bool aOwn = a.uin == ownUin, bOwn = b.uin == ownUin;
        if (aOwn != bOwn) {
            return aOwn;
        }
        if (a.hasCards != b.hasCards) {
            return a.hasCards;
        }
        // Strictly greater leaves equal results equivalent, so the stable sort keeps their
        // incoming order.
        return a.chips > b.chips;
    });
}

bool winForm(const Row& row) {
    return row.status == 0 && (row.hasCards ? row.chips >= 0 : row.chips > 0);
}

} // namespace RecordRows
