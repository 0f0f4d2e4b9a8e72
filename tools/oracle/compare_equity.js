#!/usr/bin/env node
// Compares the server's all-in equity with the independent calculator `poker-odds`.
// Input lines (from equity_oracle_dump): "hands|board|count|wins ties per hand|lead|outs".
// Checks, per spot: the number of completions and each hand's wins and ties, exactly; at a heads-up
// turn with a leader, that the outs are the river cards the other hand wins alone. Prints the counts
// and exits non-zero on any disagreement.
'use strict';
const fs = require('fs');
const { calculateEquity } = require('poker-odds');

const file = process.argv[2];
const expected = Number(process.argv[3] || 0); // the spots the file must hold (0: any)
if (!file) {
    console.error('usage: compare_equity.js FILE [SPOTS]');
    process.exit(2);
}
const lines = fs.readFileSync(file, 'utf8').split('\n').filter((l) => l.length > 0);
let disagreements = 0;
let completions = 0;
const report = (msg) => {
    if (disagreements < 20) console.error(msg);
    disagreements++;
};

for (const line of lines) {
    const [handsText, boardText, countText, resultText, leadText, outsText] = line.split('|');
    const hands = handsText.split(',').map((h) => h.split(' '));
    const board = boardText.split(' ');
    const ours = resultText.split(',').map((r) => r.split(' ').map(Number));
    const theirs = calculateEquity(hands, board);
    completions += Number(countText);
    theirs.forEach((t, i) => {
        if (t.count !== Number(countText)) report(`count ${countText} != ${t.count}: ${line}`);
        if (t.wins !== ours[i][0] || t.ties !== ours[i][1]) {
            report(`hand ${i}: wins/ties ${ours[i]} != ${t.wins} ${t.ties}: ${line}`);
        }
    });
    const lead = Number(leadText);
    if (hands.length === 2 && board.length === 4 && lead >= 0 && theirs[1 - lead].wins !== Number(outsText)) {
        report(`outs ${outsText} != ${theirs[1 - lead].wins} river cards won by the other hand: ${line}`);
    }
}
if (expected && lines.length !== expected) report(`${lines.length} spots where ${expected} were dumped`);
console.log(`compared ${lines.length} spots (${completions} completions) with poker-odds: ${disagreements} disagreements`);
process.exit(disagreements === 0 && lines.length > 0 ? 0 : 1);
