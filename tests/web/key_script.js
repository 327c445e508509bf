// SPDX-License-Identifier: MIT
// A key script (tests/e2e's format) as the presses of a browser's keyboard, for the
// page's test and the browser figures.
'use strict';

// The key script's names as the page's keyboard presses them.
const names = {
  Esc: 'Escape', Enter: 'Enter', 'C-Enter': 'Control+Enter', Tab: 'Tab', BTab: 'Shift+Tab',
  BSpace: 'Backspace', 'C-BSpace': 'Control+Backspace', F1: 'F1', F2: 'F2', Up: 'ArrowUp',
  Down: 'ArrowDown', Left: 'ArrowLeft', Right: 'ArrowRight', Home: 'Home', End: 'End',
  PgUp: 'PageUp', PgDn: 'PageDown', Ins: 'Insert', Del: 'Delete', 'C-Home': 'Control+Home',
  'C-End': 'Control+End', 'C-Left': 'Control+ArrowLeft', 'C-Right': 'Control+ArrowRight',
  Space: ' ',
};

// A key script as a list of presses (a single character is typed as itself).
function parseKeys(text) {
  const presses = [];
  for (const line of text.split('\n')) {
    let i = 0;
    while (i < line.length) {
      const c = line[i];
      if (c === '#') break;
      if (c === ' ' || c === '\t') { ++i; continue; }
      if (c === '"') {
        ++i;
        while (i < line.length && line[i] !== '"') {
          if (line[i] === '\\') ++i;
          presses.push({ text: line[i++] });
        }
        ++i;
        continue;
      }
      let j = i;
      while (j < line.length && !' \t#'.includes(line[j])) ++j;
      const word = line.slice(i, j);
      i = j;
      const [name, times] = word.split('*');
      let key = names[name];
      if (!key && /^C-[A-Za-z]$/.test(name)) key = 'Control+' + name[2].toLowerCase();
      if (!key) throw new Error('the browser test cannot press ' + word);
      for (let n = 0; n < Number(times || 1); ++n) presses.push({ key });
    }
  }
  return presses;
}

module.exports = { parseKeys };
