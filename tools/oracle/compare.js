#!/usr/bin/env node
// Compares the server's hand ranking with the independent evaluator `phe`.
// Input lines (from hand_oracle_dump): "c1 .. c7|type|strength|b1 .. b5".
// Checks, per hand: the hand type (0 high card .. 9 royal flush), that the five best cards are worth
// as much as all seven; across hands: that ordering by the server's strength is ordering by phe's
// rank, ties included. Prints the count and exits non-zero on any disagreement.
'use strict';
const fs = require('fs');
const phe = require('phe');

const file = process.argv[2];
if (!file) {
    console.error('usage: compare.js FILE');
    process.exit(2);
}
const lines = fs.readFileSync(file, 'utf8').split('\n').filter((l) => l.length > 0);
let disagreements = 0;
const report = (msg) => {
    if (disagreements < 20) console.error(msg);
    disagreements++;
};

// phe: rank 1 (royal flush) .. 7462, lower is better; rankCards 0 straight flush .. 8 high card.
const strengthToRank = new Map();
const rankToStrength = new Map();
for (const line of lines) {
    const [seven, type, strength, five] = line.split('|');
    const cards = seven.split(' ');
    const best = five.split(' ');
    const rank = phe.evaluateCards(cards);
    const expectedType = rank === 1 ? 9 : 8 - phe.rankCards(cards);
    if (Number(type) !== expectedType) report(`type ${type} != ${expectedType}: ${seven}`);
    if (phe.evaluateCards(best) !== rank) report(`best five ${five} not worth ${seven}`);
    if (new Set([...best, ...cards]).size !== 7) report(`best five ${five} not drawn from ${seven}`);
    const s = Number(strength);
    if (strengthToRank.has(s) && strengthToRank.get(s) !== rank) report(`strength ${s} has two ranks: ${seven}`);
    if (rankToStrength.has(rank) && rankToStrength.get(rank) !== s) report(`rank ${rank} has two strengths: ${seven}`);
    strengthToRank.set(s, rank);
    rankToStrength.set(rank, s);
}
const strengths = [...strengthToRank.keys()].sort((a, b) => a - b);
for (let i = 1; i < strengths.length; i++) {
    if (strengthToRank.get(strengths[i]) >= strengthToRank.get(strengths[i - 1])) {
        report(`order differs between strengths ${strengths[i - 1]} and ${strengths[i]}`);
    }
}
console.log(`compared ${lines.length} hands with phe: ${disagreements} disagreements`);
process.exit(disagreements === 0 && lines.length > 0 ? 0 : 1);
