// SPDX-License-Identifier: MIT
// The headless program under node sees the host's environment (XDG_STATE_HOME,
// HOME, VANTOLY_* settings) as a native program does.
Module.preRun = (Module.preRun || []).concat([() => {
  // Written without destructuring: the optimizer of this emscripten mangles it.
  for (const name of Object.keys(process.env)) ENV[name] = process.env[name];
}]);
