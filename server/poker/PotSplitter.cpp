#include "server/poker/PotSplitter.h"

#include <algorithm>
#include <map>

namespace srv {

namespace {

// Clockwise distance from the seat after the button: the first seat to the button's left is 0,
// the button itself comes last.
int orderFromButton(int seat, int buttonSeat, int seatLimit) {
    int limit = std::max(seatLimit, 1);
    return ((seat - buttonSeat - 1) % limit + limit) % limit;
}

void sortFromButton(std::vector<PotEntry>& order, int buttonSeat, int seatLimit) {
    std::sort(order.begin(), order.end(), [&](const PotEntry& a, const PotEntry& b) {
        return orderFromButton(a.seatid, buttonSeat, seatLimit) <
               orderFromButton(b.seatid, buttonSeat, seatLimit);
    });
}

// Pays a pot to its best eligible hands. eligible (and so winners) are in clockwise order from the
// button: the odd chips go one each to the winners in that order.
void payOut(Pot& pot, const std::map<std::int64_t, std::uint32_t>& strength) {
    if (pot.eligible.empty()) {
        return;
    }
    std::uint32_t best = 0;
    for (auto uin : pot.eligible) {
        best = std::max(best, strength.at(uin));
    }
    for (auto uin : pot.eligible) {
        if (strength.at(uin) == best) {
            pot.winners.push_back(uin);
        }
    }
    const auto n = static_cast<std::int64_t>(pot.winners.size());
    pot.shares.assign(pot.winners.size(), pot.chips / n);
    for (std::int64_t i = 0; i < pot.chips % n; ++i) {
        ++pot.shares[static_cast<std::size_t>(i)];
    }
}

} // namespace

Uncalled PotSplitter::uncalled(const std::vector<PotEntry>& entries) {
    const PotEntry* top = nullptr;
    std::int64_t second = 0;
    for (const auto& e : entries) {
        if (!top || e.contributed > top->contributed) {
            second = top ? top->contributed : 0;
            top = &e;
        } else {
            second = std::max(second, e.contributed);
        }
    }
    Uncalled out;
    if (top && !top->folded && top->contributed > second) {
        out.uin = top->uin;
        out.amount = top->contributed - second;
    }
    return out;
}

std::vector<Pot> PotSplitter::pots(const std::vector<PotEntry>& entries, int buttonSeat, int seatLimit) {
    std::vector<PotEntry> order = entries;
    sortFromButton(order, buttonSeat, seatLimit);

    // A player still in who put nothing in (the blinds left before the others acted) has a level of 0:
    // the dead money then goes to that player.
    std::vector<std::int64_t> levels;
    for (const auto& e : order) {
        if (!e.folded) {
            levels.push_back(e.contributed);
        }
    }
    std::sort(levels.begin(), levels.end());
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());

    std::vector<Pot> result;
    std::int64_t previous = 0;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // The last pot also takes dead money above the highest live level.
        const bool last = i + 1 == levels.size();
        Pot pot;
        for (const auto& e : order) {
            std::int64_t upper = last ? e.contributed : std::min(e.contributed, levels[i]);
            std::int64_t lower = std::min(e.contributed, previous);
            pot.chips += std::max<std::int64_t>(0, upper - lower);
            if (!e.folded && e.contributed >= levels[i]) {
                pot.eligible.push_back(e.uin);
            }
        }
        previous = levels[i];
        if (pot.chips > 0) {
            result.push_back(std::move(pot));
        }
    }
    if (levels.empty()) {
        // Everybody folded: whatever lies there stays one pot without claimants.
        Pot pot;
        for (const auto& e : order) {
            pot.chips += e.contributed;
        }
        if (pot.chips > 0) {
            result.push_back(std::move(pot));
        }
    }
    return result;
}

std::vector<Pot> PotSplitter::settle(const std::vector<PotEntry>& entries, int buttonSeat, int seatLimit) {
    std::map<std::int64_t, std::uint32_t> strength;
    for (const auto& e : entries) {
        strength[e.uin] = e.strength;
    }
    std::vector<Pot> result = pots(entries, buttonSeat, seatLimit);
    for (auto& pot : result) {
        payOut(pot, strength);
    }
    return result;
}

Pot PotSplitter::award(std::int64_t chips, const std::vector<PotEntry>& contenders, int buttonSeat,
                       int seatLimit) {
    std::vector<PotEntry> order = contenders;
    sortFromButton(order, buttonSeat, seatLimit);
    std::map<std::int64_t, std::uint32_t> strength;
    Pot pot;
    pot.chips = chips;
    for (const auto& e : order) {
        strength[e.uin] = e.strength;
        pot.eligible.push_back(e.uin);
    }
    payOut(pot, strength);
    return pot;
}

} // namespace srv
