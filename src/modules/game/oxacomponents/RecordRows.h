// RecordRows: the hand records' rows as pure values: what a row of the record answer says for its
// order and looks (net result, status, hand type, whether it has cards), the order they stand in
// (the own row first, then the rows with a card held or shown, then those without, each by net result
// from high to low, ties in server order) and which rows take the win form. Any thread.
#pragma once

#include "native/protobuf/MessageReader.h"

#include <cstdint>
#include <vector>

namespace RecordRows {

struct Row {
    int index = 0; // in the answer's record_list
    int64_t uin = 0;
    int64_t chips = 0;
    int64_t status = 0;
    int64_t formation = -1;
    bool hasCards = false;
};

Row rowOf(const native::pb::MessageReader& row, int index);
void sort(std::vector<Row>& rows, int64_t ownUin);
// A row with cards shows as a win at a net result of 0 or more, one without cards above 0; both only
// with status 0.
bool winForm(const Row& row);

} // namespace RecordRows
