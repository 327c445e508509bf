// SPDX-License-Identifier: MIT
// The page around the program: it draws the cells the program hands it, passes key
// events on as they come, and moves files between the page and the program's
// drives. Every rule of the application is in the program itself.
'use strict';

(() => {
  const ROWS = 25, COLS = 80;
  const $ = (id) => document.getElementById(id);
  const screenEl = $('screen'), cursorEl = $('cursor'), live = $('live'), notice = $('notice');
  const cells = [];
  let cursor = { row: 0, col: 0, shape: 2 };
  let firstFrame = true;

  // The grid: one element per cell, drawn only where the program says it changed.
  for (let r = 0; r < ROWS; ++r) {
    const row = document.createElement('div');
    for (let c = 0; c < COLS; ++c) {
      const cell = document.createElement('span');
      cell.textContent = ' ';
      cell.className = 'f7 b0';
      row.appendChild(cell);
      cells.push(cell);
    }
    screenEl.appendChild(row);
  }

  // Keeps the grid whole in the window: the largest font whose 80 x 25 cells fit,
  // from the width the font's cells take at the size it has now.
  let cellW = 9.6, cellH = 19.2;
  function measure() {
    const box = screenEl.firstChild.getBoundingClientRect();
    cellW = box.width / COLS;
    cellH = box.height;
  }
  function fit() {
    const width = document.documentElement.clientWidth - 8;
    const height = window.innerHeight - 40;
    const size = parseFloat(screenEl.style.fontSize) || 16;
    measure();
    const scale = Math.min(width / (COLS * cellW), height / (ROWS * cellH));
    // A whole number of pixels per cell where there is room: every cell then starts
    // on a pixel, and lines and blocks join without seams.
    const w = cellW * scale >= 6 ? Math.floor(cellW * scale) : cellW * scale;
    screenEl.style.fontSize = Math.max(4, size * w / cellW).toFixed(3) + 'px';
    measure();
    placeCursor();
  }

  function placeCursor() {
    const w = cellW, h = cellH;
    cursorEl.hidden = cursor.shape === 2 || cursor.row >= ROWS || cursor.col >= COLS;
    const tall = cursor.shape === 1 ? h : Math.max(2, h * 0.15);
    cursorEl.style.left = (cursor.col * w) + 'px';
    cursorEl.style.top = (cursor.row * h + h - tall) + 'px';
    cursorEl.style.width = w + 'px';
    cursorEl.style.height = tall + 'px';
    cursorEl.style.opacity = cursor.shape === 1 ? '0.6' : '1';
  }

  // Keys wait here until the program reads them.
  const keys = [];
  let keyWaiter = null;
  let programRunning = false;

  function pushKey(text) {
    if (keyWaiter) {
      const wake = keyWaiter;
      keyWaiter = null;
      wake(text);
    } else {
      keys.push(text);
    }
  }

  // What the program asks the page for (Module.page, called from its backend).
  const page = {
    draw(words, row, col, shape) {
      let i = 0;
      while (i < words.length) {
        const r = words[i], first = words[i + 1], last = words[i + 2];
        i += 3;
        for (let c = first; c <= last; ++c, i += 2) {
          const cell = cells[r * COLS + c];
          if (!cell) continue;
          const attr = words[i + 1];
          cell.textContent = String.fromCharCode(words[i]);
          cell.className = 'f' + (attr & 15) + ' b' + ((attr >> 4) & 7) + (attr & 0x80 ? ' k' : '');
        }
      }
      cursor = { row, col, shape };
      placeCursor();
      if (firstFrame) {
        firstFrame = false;
        performance.mark('vantoly-first-frame');
      }
      performance.mark('vantoly-drawn');
    },
    announce(text) {
      // The same words twice would not be read again: the region is emptied first.
      live.textContent = '';
      live.textContent = text;
    },
    bell() {
      screenEl.animate([{ filter: 'brightness(1.6)' }, { filter: 'none' }], 120);
    },
    discardKeys() { keys.length = 0; },
    unsaved: false,
    setUnsaved(value) { page.unsaved = value; },
    async nextKey() {
      await drives.persist();
      if (keys.length) return keys.shift();
      return new Promise((resolve) => { keyWaiter = resolve; });
    },
    filesSaved(folder, names) {
      showDownloads(folder, names);
      drives.savedOn(folder, names);
    },
    print(report) { return printView(report); },
    // For tests and tools: whether the program waits for a key with none waiting,
    // and the screen's text, a line per row.
    waiting() { return programRunning && keyWaiter !== null && keys.length === 0; },
    text() {
      const rows = [];
      for (let r = 0; r < ROWS; ++r) {
        let line = '';
        for (let c = 0; c < COLS; ++c) line += cells[r * COLS + c].textContent;
        rows.push(line);
      }
      return rows.join('\n');
    },
    programEnded() {
      programRunning = false;
      say('The program has ended. Reload the page to start it again.');
    },
  };

  function say(text) {
    notice.textContent = text;
    notice.hidden = !text;
  }

  // The diskette the student mails: a link per file of the last save, its exact bytes.
  const links = [];
  function showDownloads(folder, names) {
    for (const url of links) URL.revokeObjectURL(url);
    links.length = 0;
    const box = $('save-links');
    box.textContent = '';
    for (const name of names) {
      const bytes = Module.FS.readFile(folder + '/' + name);
      const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
      links.push(url);
      const a = document.createElement('a');
      a.href = url;
      a.download = name;
      a.textContent = name;
      box.appendChild(a);
    }
    $('saves').hidden = names.length === 0;
  }

  // Drive A: in the site's storage, drive B: in memory or a folder the student chose.
  const drives = {
    persistent: false,
    dirty: true,
    folder: null,  // the chosen drive B: folder (File System Access API)
    async persist() {
      if (!drives.persistent) return;
      await new Promise((resolve) => Module.FS.syncfs(false, (err) => {
        if (err) say('Your answers could not be kept in this browser\'s storage: save them to this computer.');
        resolve();
      }));
    },
    async savedOn(folder, names) {
      if (folder !== '/B' || !drives.folder) return;
      try {
        for (const name of names) {
          const file = await drives.folder.getFileHandle(name, { create: true });
          const out = await file.createWritable();
          await out.write(Module.FS.readFile('/B/' + name));
          await out.close();
        }
        $('drive-b-note').textContent = 'Saved in the folder ' + drives.folder.name + '.';
      } catch (e) {
        say('The files could not be written to the folder ' + drives.folder.name + ': ' + e.message +
            '. Use the download links instead.');
      }
    },
    async chooseFolder() {
      try {
        const dir = await window.showDirectoryPicker({ mode: 'readwrite' });
        for (const name of ['saved', 'ovkapp.dat']) {
          try {
            const file = await (await dir.getFileHandle(name)).getFile();
            Module.FS.writeFile('/B/' + name, new Uint8Array(await file.arrayBuffer()));
          } catch (e) { /* not on that folder */ }
        }
        drives.folder = dir;
        $('drive-b-note').textContent = 'Drive B: is the folder ' + dir.name + '.';
      } catch (e) {
        if (e.name !== 'AbortError') say('That folder cannot be used: ' + e.message);
      }
    },
  };

  // A saved file chosen or dropped goes onto drive B:, where choice 3 loads it.
  async function takeSavedFile(file) {
    if (!file) return;
    if (!programRunning) return;
    if (file.size > 65536) {
      say('"' + file.name + '" is too large to be a saved application.');
      return;
    }
    const bytes = new Uint8Array(await file.arrayBuffer());
    Module.FS.writeFile('/B/saved', bytes);
    say('"' + file.name + '" is on drive B: now: choose 3 in the menu (Esc) and answer B.');
  }
  // After a control of the page has done its work, the keys belong to the program again.
  $('load-file').addEventListener('change', (e) => {
    takeSavedFile(e.target.files[0]);
    e.target.blur();
  });
  document.addEventListener('dragover', (e) => e.preventDefault());
  document.addEventListener('drop', (e) => {
    e.preventDefault();
    takeSavedFile(e.dataTransfer.files[0]);
  });
  if (window.showDirectoryPicker) {
    $('choose-b').hidden = false;
    $('choose-b').addEventListener('click', async (e) => {
      await drives.chooseFolder();
      e.target.blur();
    });
  }

  // The print view: the student copy's pages, the browser's print dialog, and the
  // student's word on whether it printed (a browser does not tell a page).
  let printDone = null;
  function printView(report) {
    const view = $('print-view'), pages = $('print-pages');
    pages.textContent = '';
    const parts = report.split('\f');
    if (parts.length > 1 && parts[parts.length - 1].trim() === '') parts.pop();
    for (const part of parts) {
      const pre = document.createElement('pre');
      pre.textContent = part;
      pages.appendChild(pre);
    }
    const download = $('print-download');
    if (download.href) URL.revokeObjectURL(download.href);
    download.href = URL.createObjectURL(new Blob([report], { type: 'text/plain' }));
    $('print-question').hidden = true;
    view.hidden = false;
    $('print-now').focus();
    return new Promise((resolve) => { printDone = resolve; });
  }
  function endPrint(printed) {
    $('print-view').hidden = true;
    if (document.activeElement) document.activeElement.blur();
    const done = printDone;
    printDone = null;
    if (done) done(printed);
  }
  $('print-now').addEventListener('click', () => {
    window.print();
    $('print-question').hidden = false;
    $('print-yes').focus();
  });
  $('print-yes').addEventListener('click', () => endPrint(true));
  $('print-no').addEventListener('click', () => endPrint(false));
  $('print-cancel').addEventListener('click', () => endPrint(false));

  // Keys: the event's own words go to the program, which decides what they are.
  const passed = new Set(['Escape', 'Enter', 'Backspace', 'Tab', 'F1', 'F2', 'Insert', 'Delete',
    'Home', 'End', 'PageUp', 'PageDown', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight']);
  document.addEventListener('keydown', (e) => {
    if (!programRunning || !$('print-view').hidden || e.isComposing) return;
    if (e.target instanceof HTMLInputElement || e.target instanceof HTMLButtonElement) {
      if (e.key !== 'Escape' && e.key !== 'Tab') return;
    }
    if (e.metaKey) return;
    const single = [...e.key].length === 1;
    // Other keys (F5, F12, a lone Shift) stay the browser's.
    if (!single && !passed.has(e.key)) return;
    e.preventDefault();
    const mods = (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0);
    pushKey(e.key + '\t' + e.code + '\t' + mods);
  });

  window.addEventListener('beforeunload', (e) => {
    if (programRunning && page.unsaved) {
      e.preventDefault();
      e.returnValue = '';
    }
  });
  window.addEventListener('resize', fit);
  fit();

  // Starts the program once the site's lock and storage are settled. A second tab
  // of the site shares its storage: it keeps nothing there, and the program hears
  // of it as of a second program on one diskette.
  function start(lockHeld) {
    window.Module = {
      page,
      vantolyLockHeld: lockHeld,
      noInitialRun: true,
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      preRun: [() => {
        const FS = Module.FS;
        FS.mkdir('/A');
        FS.mkdir('/B');
        if (!lockHeld) {
          say('VANTOLY is already open in another tab of this browser: answers typed here are ' +
              'not kept in this browser. Close this tab, or save to this computer.');
          return;
        }
        FS.mount(FS.filesystems.IDBFS, {}, '/A');
        Module.addRunDependency('drive-a');
        FS.syncfs(true, (err) => {
          if (err) say('This browser keeps no files for the page: save to this computer.');
          else drives.persistent = true;
          Module.removeRunDependency('drive-a');
        });
      }],
      onRuntimeInitialized: () => {
        programRunning = true;
        Module.callMain([]);
      },
      onExit: () => page.programEnded(),
    };
    const script = document.createElement('script');
    script.src = 'vantoly.js';
    document.body.appendChild(script);
  }

  window.vantolyPage = page;
  if (navigator.locks) {
    navigator.locks.request('vantoly-drive-a', { ifAvailable: true }, (lock) => {
      start(lock !== null);
      // The lock is held for as long as the tab is open.
      return lock ? new Promise(() => {}) : undefined;
    });
  } else {
    start(true);
  }
})();
