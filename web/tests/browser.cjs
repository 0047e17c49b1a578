// What the page's tests and figures share: the site served on 127.0.0.1, and Debian's chromium,
// headless, that reaches nothing else.
'use strict';

const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');

const contentTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.svg': 'image/svg+xml',
  '.wasm': 'application/wasm',
  '.txt': 'text/plain; charset=utf-8',
  '.webmanifest': 'application/manifest+json',
};

// Serves the files under `root` (and `extra`, a map from a path to a file) on 127.0.0.1 at a free
// port; `missing` collects the paths asked for and not found, `asked` every path asked for. Set
// `down` to drop every connection, as a network gone would; `hold(path)` may give a promise to
// answer only after.
async function serve(root, extra = {}) {
  const missing = [];
  const site = { missing, asked: [], down: false, hold: () => null };
  const server = http.createServer(async (request, response) => {
    if (site.down) {
      request.socket.destroy();
      return;
    }
    const address = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    site.asked.push(address);
    await site.hold(address);
    const relative = address === '/' ? 'index.html' : address.slice(1);
    const file = extra[address] || path.join(root, relative);
    const inside = extra[address] || !path.relative(root, file).startsWith('..');
    fs.readFile(file, (error, body) => {
      if (error || !inside) {
        missing.push(address);
        response.writeHead(404, { 'Content-Type': 'text/plain' });
        response.end('not found');
        return;
      }
      response.writeHead(200, {
        'Content-Type': contentTypes[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-store',
      });
      response.end(body);
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  site.origin = `http://127.0.0.1:${server.address().port}`;
  site.close = () => new Promise((resolve) => {
    server.close(resolve);
    server.closeAllConnections();
  });
  return site;
}

// The browser named by ZELVANE_CHROMIUM, else the first chromium on PATH; null where there is none.
function findChromium() {
  if (process.env.ZELVANE_CHROMIUM) return process.env.ZELVANE_CHROMIUM;
  for (const folder of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(folder || '.', name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {
        // not here
      }
    }
  }
  return null;
}

// Starts chromium headless in a fresh profile. Every request that leaves `origin`, from any tab,
// is stopped before it is sent and recorded in `blocked` (its address and whether a tab of its
// own was being opened for it); `respond(url)` may answer a request of the origin instead, with
// { status } or nothing to let it through.
async function launch(executablePath, origin, respond = () => null) {
  const puppeteer = require('puppeteer-core');
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'zelvane-chromium-'));
  const args = [
    '--headless',
    '--disable-gpu',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1',
  ];
  // Chromium's sandbox cannot start as root; everyone else keeps it.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath,
    headless: false,
    args,
    userDataDir: profile,
    defaultViewport: null,
    pipe: true,
  });
  const blocked = [];
  // Intercepting at the browser's own target reaches every tab, also one that a page opens.
  const session = await browser.target().createCDPSession();
  session.on('Fetch.requestPaused', (event) => {
    const { requestId, request, resourceType } = event;
    if (!request.url.startsWith(origin + '/')) {
      blocked.push({ url: request.url, document: resourceType === 'Document' });
      session.send('Fetch.failRequest', { requestId, errorReason: 'BlockedByClient' }).catch(() => {});
      return;
    }
    const answer = respond(request.url);
    if (answer) {
      session.send('Fetch.fulfillRequest', {
        requestId,
        responseCode: answer.status,
        responseHeaders: [{ name: 'Content-Type', value: answer.type || 'text/plain' }],
        body: Buffer.from(answer.body || '').toString('base64'),
      }).catch(() => {});
    } else {
      session.send('Fetch.continueRequest', { requestId }).catch(() => {});
    }
  });
  await session.send('Fetch.enable', { patterns: [{ urlPattern: '*' }] });
  return {
    browser,
    blocked,
    close: async () => {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Polls `probe` until it gives a true value, and returns it; fails after `seconds`.
async function until(what, probe, seconds = 20) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`waited ${seconds} s in vain for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 25));
  }
}

// The name under which the site in `folder` holds the file that the page's sources call
// `source`: the program's, the terminal's and the page's scripts and styles are named by their
// content, as index.html names them.
function namedInSite(folder, source) {
  const index = fs.readFileSync(path.join(folder, 'index.html'), 'utf8');
  const extension = path.extname(source);
  const stem = source.slice(0, -extension.length).replace(/[.]/g, '\\.');
  const found = index.match(new RegExp(`"(${stem}\\.[0-9a-f]{16}\\${extension})"`));
  if (!found) throw new Error(`index.html names no ${source}`);
  return found[1];
}

module.exports = { serve, findChromium, launch, until, namedInSite };
