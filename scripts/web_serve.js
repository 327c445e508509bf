// SPDX-License-Identifier: MIT
// A static server for the browser build's site folder, on 127.0.0.1 only, for trying
// the page and for its tests. It serves the folder's own files and nothing else, with
// the headers a campus's server should send too (README, "In a web browser").
//
//   node scripts/web_serve.js SITE_DIR [PORT]   (PORT 0: any free port, printed)
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const site = path.resolve(process.argv[2] || 'build-web/site');
const port = Number(process.argv[3] || 8080);
const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
};
const policy = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; " +
  "img-src 'self' blob: data:; connect-src 'self'; object-src 'none'; base-uri 'none'; " +
  "form-action 'none'; frame-ancestors 'none'";

const server = http.createServer((req, res) => {
  let name;
  try {
    name = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
  } catch (e) {
    res.writeHead(400).end();
    return;
  }
  if (name === '/') name = '/index.html';
  // Only a plain file name of the folder itself: no other folder, no hidden file.
  const base = name.slice(1);
  if (req.method !== 'GET' && req.method !== 'HEAD' ||
      !/^[A-Za-z0-9][A-Za-z0-9._-]*$/.test(base) || !types[path.extname(base)]) {
    res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
    return;
  }
  fs.readFile(path.join(site, base), (err, bytes) => {
    if (err) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    res.writeHead(200, {
      'Content-Type': types[path.extname(base)],
      'Content-Security-Policy': policy,
      'X-Content-Type-Options': 'nosniff',
      'Cache-Control': 'no-cache',
    });
    res.end(req.method === 'HEAD' ? undefined : bytes);
  });
});
server.listen(port, '127.0.0.1', () => {
  console.log(`serving ${site} on http://127.0.0.1:${server.address().port}/`);
});
