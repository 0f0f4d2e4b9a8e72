// SecureOddsTable: the odds table of the pool's list and insurer panels, drawn into a layout node from
// the configuration's odds sheet: four header labels ("outs" and GameTxt.stringpeilv1 twice, system
// font GameRes.font1, size 30) at x (column - 0.5) x 150.5 and y 326, then per sheet row r the outs
// (size 25, colour (186,206,217)) and the odds (size 25, colour (245,41,68), SecureOdds::text), rows 1
// to 8 in columns 1 and 2, rows 9 and later in columns 3 and 4, row k = ((r - 1) mod 8) + 1 at y
// (8 - (k - 0.5)) x 37.5. A sheet of more than 16 rows draws its later rows over rows 9 to 16, as the
// scheme's table always did. Frame-loop thread only.
#pragma once

#include "engine/core/Node.h"

#include <memory>
#include <vector>

struct InsuranceSheetRow;

class SecureOddsTable {
public:
    static constexpr const char* TAG = "SecureOddsTable";
    static constexpr float COLUMN = 150.5f;
    static constexpr float ROW = 37.5f;
    static constexpr float HEADER_Y = 8 * ROW + 52 / 2.0f;

    // Adds the table's labels to `node`.
    static void createRateList(const std::shared_ptr<eng::Node>& node,
                               const std::vector<InsuranceSheetRow>& sheet);
};
