// SPDX-License-Identifier: MIT
// The reference of the browser figures: in place of the program, a script that only
// hands the page the cells recorded from the program's run (the first frame's 2,000
// cells from a static array, then each key's spans) through the same page script and
// the same drawing code. bench/web/figures.js writes it, with `frames`, as vantoly.js.
'use strict';
(() => {
  const M = window.Module;
  M.FS = { mkdir() {}, mount() {}, writeFile() {}, readFile() { return new Uint8Array(); },
    syncfs(populate, done) { done(null); }, filesystems: {} };
  M.addRunDependency = () => {};
  M.removeRunDependency = () => {};
  for (const f of M.preRun) f();
  const asWords = (d) => [new Uint16Array(d[0]), d[1], d[2], d[3]];
  const first = asWords(frames.first);
  const keys = frames.keys.map((draws) => draws.map(asWords));
  M.callMain = async () => {
    M.page.draw(...first);
    for (const draws of keys) {
      await M.page.nextKey();
      for (const d of draws) M.page.draw(...d);
    }
    await M.page.nextKey();
  };
  M.onRuntimeInitialized();
})();
