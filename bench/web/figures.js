// SPDX-License-Identifier: MIT
// The browser figures (BENCHMARKS.md): the site's size, plain and with gzip; the time
// from navigation to the first frame in headless chromium; and the time from a key
// event to its changed cells being drawn, over the whole freshman walk. Each time is
// taken beside the same page showing the same cells from a static array (the
// reference program, bench/web/static_program.js), in the same run.
//
//   node figures.js SITE_DIR SITE_URL STATIC_DIR STATIC_URL KEYS [RUNS]
'use strict';
const { chromium } = require('../../tests/web/node_modules/playwright-core');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const [siteDir, siteUrl, staticDir, staticUrl, keysFile] = process.argv.slice(2);
const runs = Number(process.argv[7] || 9);
const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

// The key script's presses (names as in tests/web/browser_test.js).
const { parseKeys } = require('../../tests/web/key_script.js');

// Records every draw (its words and when it ended) and every key event's time.
function instrument() {
  window.__keys = [];
  window.__draws = [];
  document.addEventListener('keydown', (e) => { window.__keys.push(performance.now()); }, true);
  let page;
  Object.defineProperty(window, 'vantolyPage', {
    configurable: true,
    get() { return page; },
    set(p) {
      page = p;
      const draw = p.draw;
      p.draw = function (words, row, col, shape) {
        draw.call(this, words, row, col, shape);
        window.__draws.push({ at: performance.now(), frame: [Array.from(words), row, col, shape] });
      };
    },
  });
}

async function open(browser, url) {
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 } });
  await context.addInitScript(instrument);
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.vantolyPage && window.vantolyPage.waiting(), null, { timeout: 20000 });
  const first = await page.evaluate(() => performance.getEntriesByName('vantoly-first-frame')[0].startTime);
  return { context, page, first };
}

// Key to draw: for each key, from its event to the end of the last draw it caused.
async function walk(page, presses) {
  const perKey = [];
  for (const p of presses) {
    const before = await page.evaluate(() => window.__draws.length);
    if (p.text !== undefined) await page.keyboard.type(p.text);
    else await page.keyboard.press(p.key);
    await page.waitForFunction(() => window.vantolyPage.waiting(), null, { timeout: 20000 });
    perKey.push(await page.evaluate((from) => {
      const key = window.__keys[window.__keys.length - 1];
      const draws = window.__draws.slice(from);
      return { draws: draws.map((d) => d.frame), time: draws.length ? draws[draws.length - 1].at - key : null };
    }, before));
  }
  return perKey;
}

(async () => {
  const presses = parseKeys(fs.readFileSync(keysFile, 'utf8'));
  const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args });

  // The program: first frames of fresh visits, then the walk once.
  const firsts = [];
  let recorded;
  for (let i = 0; i < runs; ++i) {
    const run = await open(browser, siteUrl);
    firsts.push(run.first);
    if (i === runs - 1) {
      const firstFrame = await run.page.evaluate(() => window.__draws[0].frame);
      recorded = { first: firstFrame, keys: await walk(run.page, presses) };
    }
    await run.context.close();
  }

  // The reference: the same cells, from a static array, through the same page.
  const frames = { first: recorded.first, keys: recorded.keys.map((k) => k.draws) };
  fs.writeFileSync(path.join(staticDir, 'vantoly.js'), 'const frames = ' + JSON.stringify(frames) + ';\n' +
    fs.readFileSync(path.join(__dirname, 'static_program.js'), 'utf8'));
  const staticFirsts = [];
  let staticKeys;
  for (let i = 0; i < runs; ++i) {
    const run = await open(browser, staticUrl);
    staticFirsts.push(run.first);
    if (i === runs - 1) staticKeys = await walk(run.page, presses);
    await run.context.close();
  }
  await browser.close();

  // Keys that drew something, in both.
  const ours = [], ref = [];
  recorded.keys.forEach((k, i) => {
    if (k.time !== null && staticKeys[i].time !== null) { ours.push(k.time); ref.push(staticKeys[i].time); }
  });

  if (process.env.VANTOLY_BENCH_DEBUG)
    recorded.keys.forEach((k, i) => { if (k.time > 16) console.error('slow key', i, JSON.stringify(presses[i]), k.time.toFixed(1)); });
  let bytes = 0, gzipped = 0;
  for (const name of fs.readdirSync(siteDir)) {
    const data = fs.readFileSync(path.join(siteDir, name));
    bytes += data.length;
    gzipped += zlib.gzipSync(data, { level: 9 }).length;
  }
  const row = (figure, a, b, goal) => {
    const ratio = b ? (a / b).toFixed(2) : '-';
    console.log(`| ${figure} | ${a} | ${b === null ? '-' : b} | ${ratio} | ${goal} |`);
  };
  const kb = (n) => Math.round(n / 1024);
  console.log('| figure | ours | reference | ratio | goal |');
  console.log('|---|---:|---:|---:|---|');
  row('site size: build-web/site/ (KB)', kb(bytes), null, '<= 1536');
  row('site size: build-web/site/ with gzip -9, file by file (KB)', kb(gzipped), null, '<= 600');
  row(`first frame: navigation to the first frame in headless chromium (ms, median of ${runs}; reference: the static page)`,
    median(firsts).toFixed(1), median(staticFirsts).toFixed(1), '<= 2');
  row(`key to draw: a key event to its changed cells drawn (ms, median over ${ours.length} keys of the freshman walk; reference: the static page, same spans)`,
    median(ours).toFixed(2), median(ref).toFixed(2), '< 16 ms, <= 2');
  const mean = (xs) => xs.reduce((a, b) => a + b, 0) / xs.length;
  row(`key to draw: the same, mean over the ${ours.length} keys (ms; finer than the median, whose keys sit at the 0.1 ms step of the page's clock)`,
    mean(ours).toFixed(3), mean(ref).toFixed(3), '-');
  row('key to draw: the slowest key of the walk (ms; reference: the static page\'s slowest)',
    Math.max(...ours).toFixed(2), Math.max(...ref).toFixed(2), '-');
  row('key to draw: keys of the walk over one 60 Hz frame, 16 ms (reference: the static page)',
    ours.filter((t) => t > 16).length, ref.filter((t) => t > 16).length, '-');
})().catch((e) => {
  console.error(e.stack || String(e));
  process.exit(1);
});
