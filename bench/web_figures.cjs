// The site's figures: its size without the documents, the .wasm's size, and how long the first
// prompt takes to be drawn beside a page holding xterm.js alone, both loaded in turn in one
// headless chromium, on a first visit and on a return served by the site's worker. Prints them;
// fails only where a size is over its bound.
// Usage: node web_figures.cjs SITE_FOLDER [ROUNDS]
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const os = require('node:os');
const { serve, findChromium, launch, until, namedInSite } = require('../web/tests/browser.cjs');

const siteFolder = path.resolve(process.argv[2] || 'site');
const rounds = Number(process.argv[3] || 15);
const siteBound = 1024 * 1024;
const wasmBound = 400 * 1024;
const prompt = 'Selection:';

function folderSize(folder, leaveOut) {
  let size = 0;
  for (const entry of fs.readdirSync(folder, { withFileTypes: true })) {
    const file = path.join(folder, entry.name);
    if (file === leaveOut) continue;
    size += entry.isDirectory() ? folderSize(file, leaveOut) : fs.statSync(file).size;
  }
  return size;
}

// Milliseconds from the start of the navigation to the moment the terminal's rows first hold the
// prompt, as seen by an observer set up before any of the page's scripts run. On a first visit
// every file comes from the server; on a return the site's service worker gives what it kept.
async function firstPrompt(browser, address, firstVisit) {
  const page = await browser.newPage();
  await page.setBypassServiceWorker(firstVisit);
  await page.evaluateOnNewDocument((text) => {
    new MutationObserver((changes, observer) => {
      const rows = document.querySelector('.xterm-rows');
      if (rows && rows.textContent.includes(text)) {
        window.firstPromptAt = performance.now();
        observer.disconnect();
      }
    }).observe(document, { childList: true, subtree: true, characterData: true });
  }, prompt);
  await page.goto(address);
  const at = await until('the prompt', () => page.evaluate(() => window.firstPromptAt));
  await page.close();
  return at;
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

// The page of xterm.js alone, with the names under which the site holds the terminal's files.
function xtermAlonePage() {
  let page = fs.readFileSync(path.join(__dirname, 'xterm_alone.html'), 'utf8');
  for (const source of ['xterm/xterm.js', 'xterm/xterm.css', 'xterm/addon-fit.js', 'style.css']) {
    page = page.split(`"../${source}"`).join(`"../${namedInSite(siteFolder, source)}"`);
  }
  const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'zelvane-figures-')), 'xterm-alone.html');
  fs.writeFileSync(file, page);
  return file;
}

async function timings(chromium) {
  const site = await serve(siteFolder, { '/bench/xterm-alone.html': xtermAlonePage() });
  const browser = await launch(chromium, site.origin);
  try {
    const figures = {};
    for (const firstVisit of [true, false]) {
      const alone = [];
      const tutorial = [];
      // One round of each warms the browser up (and installs the worker); the pages then take
      // turns.
      await firstPrompt(browser.browser, `${site.origin}/bench/xterm-alone.html`, firstVisit);
      await firstPrompt(browser.browser, `${site.origin}/`, firstVisit);
      for (let round = 0; round < rounds; ++round) {
        alone.push(await firstPrompt(browser.browser, `${site.origin}/bench/xterm-alone.html`, firstVisit));
        tutorial.push(await firstPrompt(browser.browser, `${site.origin}/`, firstVisit));
      }
      figures[firstVisit ? 'first visit' : 'return visit'] = { alone: median(alone), tutorial: median(tutorial) };
    }
    return figures;
  } finally {
    await browser.close();
    await site.close();
  }
}

async function main() {
  const siteSize = folderSize(siteFolder, path.join(siteFolder, 'lessons'));
  const wasmSize = fs.statSync(path.join(siteFolder, namedInSite(siteFolder, 'zelvane.wasm'))).size;
  const kib = (bytes) => `${(bytes / 1024).toFixed(1)} KiB`;
  console.log(`site without the documents: ${kib(siteSize)} (bound ${kib(siteBound)})`);
  console.log(`zelvane.wasm: ${kib(wasmSize)} (bound ${kib(wasmBound)})`);
  const chromium = findChromium();
  if (chromium) {
    for (const [visit, { alone, tutorial }] of Object.entries(await timings(chromium))) {
      console.log(`first prompt drawn on a ${visit}, median of ${rounds}: xterm.js alone ${alone.toFixed(1)} ms, ` +
        `the tutorial ${tutorial.toFixed(1)} ms, ratio ${(tutorial / alone).toFixed(2)} (goal 1.5)`);
    }
  } else {
    console.log('first prompt: not measured, no chromium on PATH (or in ZELVANE_CHROMIUM)');
  }
  process.exit(siteSize <= siteBound && wasmSize <= wasmBound ? 0 : 1);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
