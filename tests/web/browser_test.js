// SPDX-License-Identifier: MIT
// The page in Debian's chromium, driven by playwright-core: a whole freshman
// application typed through the page's keyboard and saved, both downloads compared
// byte for byte with the headless program's files for the same keys; the print view
// (not printed, then printed); a second tab; the saved file loaded again through the
// file picker, a drop and a folder chosen as drive B:, and a further campus saved
// into that folder; F1's key topic with the Alt keys; a reload in the middle of a
// second application and its restore; the live region; and no request that leaves the
// site. Run at 1024 x 768 and at 390 x 844.
//
//   node browser_test.js SITE_URL HEADLESS_PROGRAM DISKETTE [KEYS]
// HEADLESS_PROGRAM is a native `vantoly` (or tests/web/vantoly-node) run with --keys.
'use strict';
const { chromium } = require('playwright-core');
const assert = require('assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');

const [site, headless, diskette] = process.argv.slice(2);
const root = path.resolve(__dirname, '../..');
const keysFile = process.argv[5] ||
  path.join(root, 'tests/e2e/cases/screen13_walk_freshman/keys');

const { parseKeys } = require('./key_script.js');

// The files the headless program writes for the same keys, on a fresh diskette.
function headlessFiles(keys) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'vantoly-web-'));
  const a = path.join(work, 'A'), b = path.join(work, 'B');
  fs.mkdirSync(a);
  fs.mkdirSync(b);
  for (const name of fs.readdirSync(diskette)) fs.copyFileSync(path.join(diskette, name), path.join(a, name));
  try {
    execFileSync(headless, ['--keys', keys, '--screen', path.join(work, 'screen'), '--drive-b', b],
      { cwd: a, stdio: 'ignore', env: { ...process.env, XDG_STATE_HOME: path.join(work, 'state') } });
  } catch (e) {
    if (e.status !== 3) throw e;  // 3: the keys ran out while the program waited
  }
  const files = {};
  for (const name of ['saved', 'ovkapp.dat']) files[name] = fs.readFileSync(path.join(a, name));
  fs.rmSync(work, { recursive: true, force: true });
  return files;
}

async function waitForProgram(page) {
  await page.waitForFunction(() => window.vantolyPage && window.vantolyPage.waiting(), null,
    { timeout: 20000 });
}

async function press(page, presses) {
  for (const p of presses) {
    if (p.text !== undefined) await page.keyboard.type(p.text);
    else await page.keyboard.press(p.key);
    await waitForProgram(page);
  }
}

const screenText = (page) => page.evaluate(() => window.vantolyPage.text());
const liveText = (page) => page.evaluate(() => document.getElementById('live').textContent);

async function run(browser, viewport, expected) {
  const label = `${viewport.width}x${viewport.height}`;
  const context = await browser.newContext({ viewport, acceptDownloads: true });
  const page = await context.newPage();
  const origin = new URL(site).origin;
  const offSite = [], afterLoad = [];
  let loaded = false;
  page.on('request', (r) => {
    const url = r.url();
    if (!url.startsWith(origin + '/') && !url.startsWith('blob:' + origin + '/') &&
        !url.startsWith('data:')) offSite.push(url);
    if (loaded) afterLoad.push(url);
  });
  const dialogs = [];
  page.on('dialog', (d) => { dialogs.push(d.type()); d.accept(); });
  page.on('pageerror', (e) => { throw new Error(label + ': the page failed: ' + e.message); });

  await page.goto(site);
  await waitForProgram(page);
  loaded = true;

  // The grid: 25 whole rows of 80 cells inside the window, at a readable size.
  const grid = await page.evaluate(() => {
    const s = document.getElementById('screen').getBoundingClientRect();
    const rows = [...document.querySelectorAll('#screen > div')].map((r) => r.getBoundingClientRect());
    return { left: s.left, right: s.right, top: s.top, bottom: s.bottom, rows,
      font: parseFloat(getComputedStyle(document.getElementById('screen')).fontSize),
      hidden: document.getElementById('screen').getAttribute('aria-hidden') };
  });
  assert.strictEqual(grid.rows.length, 25, label + ': 25 rows');
  assert.ok(grid.left >= 0 && grid.right <= viewport.width, label + ': the grid fits the width');
  assert.ok(grid.bottom <= viewport.height, label + ': the grid fits the height');
  const rowHeight = grid.rows[0].height;
  for (const r of grid.rows) assert.ok(Math.abs(r.height - rowHeight) < 0.5, label + ': no row wraps');
  assert.ok(grid.font >= 7, label + ': a font of at least 7 px, not ' + grid.font);
  assert.strictEqual(grid.hidden, 'true', label + ': the grid is hidden from screen readers');
  assert.match(await page.textContent('#privacy'), /stay on this computer/);
  assert.match(await page.textContent('#key-help'), /Alt-T/, label + ': the key help gives Alt-T for Ctrl-T');

  // The whole application, with the live region read at three fields.
  const presses = parseKeys(fs.readFileSync(keysFile, 'utf8'));
  const heard = [];
  for (const p of presses) {
    await press(page, [p]);
    heard.push(await liveText(page));
  }
  const said = (re) => heard.some((t) => re.test(t));
  if (process.env.VANTOLY_WEB_TEST_DEBUG) console.log([...new Set(heard)].join('\n'));
  // Label, what the field holds, and the hint row.
  assert.ok(said(/^Legal Last Name: blank\. Your legal last name/), label + ': the last name field was told');
  assert.ok(said(/^Soc\. Sec\. #: - -\. Your 9-digit Social Security number/), label + ': the SSN field was told');
  assert.ok(said(/^Street: blank\. Street address/), label + ': the street field was told');
  // A box as it opens.
  assert.ok(said(/^VANTOLY MAIN MENU 1\. Start a new application/), label + ': the menu was told');

  // Both downloads hold exactly what the headless program writes.
  assert.ok(await page.isVisible('#saves'), label + ': the download bar is shown after the save');
  for (const name of ['saved', 'ovkapp.dat']) {
    const link = page.locator(`#save-links a[download="${name}"]`);
    const [download] = await Promise.all([page.waitForEvent('download'), link.click()]);
    assert.strictEqual(download.suggestedFilename(), name);
    const bytes = fs.readFileSync(await download.path());
    assert.ok(bytes.equals(expected[name]), `${label}: the download ${name} differs from the headless program's file`);
  }

  // The print view holds the student copy; closing it unprinted is not a print.
  await page.keyboard.press('5');
  await page.waitForSelector('#print-view:not([hidden])');
  const copy = await page.textContent('#print-pages');
  assert.match(copy, /Ann Smith/, label + ': the student copy is in the print view');
  assert.match(copy, /BELMARA STATE UNIVERSITY/, label + ': with the campus');
  assert.ok(await page.getAttribute('#print-download', 'href'), label + ': the copy can be downloaded');
  await page.click('#print-cancel');
  await waitForProgram(page);
  assert.match(await screenText(page), /printer/i, label + ': an unprinted copy is not reported as printed');
  assert.match(await liveText(page), /printer/i, label + ': the notice was told');

  // A second tab on the same storage is the second program on one diskette.
  const tab = await context.newPage();
  await tab.goto(site);
  await waitForProgram(tab);
  assert.match(await screenText(tab), /Another VANTOLY is running/, label + ': the second tab is told');
  assert.match(await tab.textContent('#notice'), /already open in another tab/);
  await tab.close();
  await context.close();

  // The saved file downloaded, loaded again in a fresh browser: once chosen with the
  // file picker, once from a folder chosen as drive B: (the folder picker stands in
  // for the student's choice; the page reads and writes it as it would a real one).
  const savedFile = path.join(os.tmpdir(), `vantoly-web-saved-${process.pid}`);
  fs.writeFileSync(savedFile, expected.saved);
  for (const how of ['file picker', 'drop', 'folder']) {
    const fresh = await browser.newContext({ viewport });
    if (how === 'folder') {
      await fresh.addInitScript((bytes) => {
        const files = { saved: new Uint8Array(bytes) };
        window.__folderFiles = files;
        window.showDirectoryPicker = async () => ({
          name: 'USB STICK',
          async getFileHandle(name, options) {
            if (!files[name] && !(options && options.create)) throw new DOMException('none', 'NotFoundError');
            return {
              getFile: async () => new File([files[name]], name),
              createWritable: async () => ({ write: async (b) => { files[name] = b; }, close: async () => {} }),
            };
          },
        });
      }, [...expected.saved]);
    }
    const p = await fresh.newPage();
    p.on('request', (r) => { if (!r.url().startsWith(origin + '/') && !r.url().startsWith('data:')) offSite.push(r.url()); });
    await p.goto(site);
    await waitForProgram(p);
    if (how === 'folder') {
      await p.click('#choose-b');
      await p.waitForFunction(() => /USB STICK/.test(document.getElementById('drive-b-note').textContent));
    } else if (how === 'drop') {
      await p.evaluate((bytes) => {
        const data = new DataTransfer();
        data.items.add(new File([new Uint8Array(bytes)], 'saved'));
        document.getElementById('screen').dispatchEvent(
          new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
      }, [...expected.saved]);
      await p.waitForFunction(() => /drive B:/.test(document.getElementById('notice').textContent));
    } else {
      await p.setInputFiles('#load-file', savedFile);
      await p.waitForFunction(() => /drive B:/.test(document.getElementById('notice').textContent));
    }
    await press(p, parseKeys('Esc "3" "B" Enter Space'));  // load from drive B:
    if (process.env.VANTOLY_WEB_TEST_DEBUG) console.log(await screenText(p), await p.textContent("#notice"));
    assert.match(await screenText(p), /BELMARA STATE UNIVERSITY/, `${label}: loaded through the ${how}`);
    if (how === 'folder') {
      // The application reused for a further campus and saved onto drive B:: the
      // folder gets both files (it held the first campus's, so the program asks first).
      await press(p, parseKeys(`Esc "4" "Y" "CASTRELL STATE UNIVERSITY" Enter Enter "FALL SEMESTER 1995" Enter
        "Y" "ACCOUNTING (BS)" Enter Enter Enter "B" Enter Space Space "Y" "Y"`));
      if (process.env.VANTOLY_WEB_TEST_DEBUG) console.log(await screenText(p));
      await p.waitForFunction(() => /Saved in the folder USB STICK/.test(document.getElementById('drive-b-note').textContent));
      const written = await p.evaluate(() => {
        const f = window.__folderFiles;
        return { names: Object.keys(f).sort(), saved: new TextDecoder('latin1').decode(f.saved) };
      });
      assert.deepStrictEqual(written.names, ['ovkapp.dat', 'saved'], label + ': both files in the folder');
      assert.match(written.saved, /CASTRELL STATE UNIVERSITY/, label + ': the further campus saved in the folder');
      assert.deepStrictEqual(await p.$$eval('#save-links a', (as) => as.map((a) => a.download)), ['saved', 'ovkapp.dat']);
      // A copy printed: the student says it printed, and the program says where it went.
      await p.keyboard.press('5');
      await p.waitForSelector('#print-view:not([hidden])');
      assert.match(await p.textContent('#print-pages'), /Ann Smith/);
      await p.evaluate(() => { window.print = () => {}; });
      await p.click('#print-now');
      await p.click('#print-yes');
      await waitForProgram(p);
      assert.match(await screenText(p), /this computer's printer/, label + ': a printed copy is reported');
    }
    await fresh.close();
  }
  fs.rmSync(savedFile, { force: true });

  // F1 on the campus field, its link to the pick lists and theirs to the keys: the key
  // topic's second page gives the browser's Alt keys.
  const helpContext = await browser.newContext({ viewport });
  const help = await helpContext.newPage();
  await help.goto(site);
  await waitForProgram(help);
  await press(help, parseKeys('Esc Esc F1 Enter Enter PgDn'));
  if (process.env.VANTOLY_WEB_TEST_DEBUG) console.log(await screenText(help));
  assert.match(await screenText(help), /Alt-T +delete to the start of the next word/, label + ': F1 gives the Alt keys');
  await helpContext.close();

  // A second application, reloaded half-way: the answers come back.
  const second = await browser.newContext({ viewport });
  const page2 = await second.newPage();
  page2.on('dialog', (d) => { dialogs.push(d.type()); d.accept(); });
  page2.on('request', (r) => {
    if (!r.url().startsWith(origin + '/') && !r.url().startsWith('data:')) offSite.push(r.url());
  });
  await page2.goto(site);
  await waitForProgram(page2);
  await press(page2, parseKeys(`Esc Esc "BELMARA STATE UNIVERSITY" Enter Enter "FALL SEMESTER 1995" Enter
    "Y" "ACCOUNTING: TAXATION (BS)" Enter Enter "NOT INTERESTED IN A CREDENTIAL PROGRAM" Enter Enter
    "Jones" Enter "Bea" Enter`));
  dialogs.length = 0;
  await page2.reload();
  assert.deepStrictEqual(dialogs, ['beforeunload'], label + ': the page asked before the reload');
  await waitForProgram(page2);
  assert.match(await screenText(page2), /Restore them\? Y/, label + ': the recovery question');
  assert.match(await liveText(page2), /Restore them\? Y/, label + ': the question was told');
  await press(page2, parseKeys('Enter Esc Esc'));  // restore; the instructions; the menu
  assert.match(await screenText(page2), /BELMARA STATE UNIVERSITY/, label + ': the campus is back');
  await press(page2, parseKeys('PgDn'));
  const restored = await screenText(page2);
  assert.match(restored, /Jones/, label + ': the last name is back');
  assert.match(restored, /Bea/, label + ': the first name is back');
  await second.close();

  assert.deepStrictEqual(offSite, [], label + ': no request left the site');
  assert.deepStrictEqual(afterLoad.filter((u) => !u.startsWith('blob:')), [],
    label + ': no request after the page had loaded');
  console.log(`${label}: ${presses.length} keys, both downloads match, restore after a reload, second tab, load by file picker, drop and from a folder, a save into the folder, print view, F1 key help, live region: ok`);
}

(async () => {
  const expected = headlessFiles(keysFile);
  const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args });
  try {
    await run(browser, { width: 1024, height: 768 }, expected);
    await run(browser, { width: 390, height: 844 }, expected);
  } finally {
    await browser.close();
  }
})().catch((e) => {
  console.error(e.stack || String(e));
  process.exit(1);
});
