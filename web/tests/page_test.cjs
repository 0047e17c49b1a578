// The tutorial in a real browser: Debian's chromium, headless, on the site served from
// 127.0.0.1, typed at as a learner types. Usage: node page_test.cjs SITE_FOLDER [CHECK...]
// Exits 77 where no chromium is found.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const { serve, findChromium, launch, until } = require('./browser.cjs');

const siteFolder = path.resolve(process.argv[2] || 'site');
const chosen = process.argv.slice(3);
const pauseSeconds = 5;

// The terminal's lines as xterm.js holds them, with whether each was wrapped by the terminal.
function terminalLines(page) {
  return page.evaluate(() => {
    const buffer = window.zelvane.terminal.buffer.active;
    const lines = [];
    for (let i = 0; i < buffer.length; ++i) {
      const line = buffer.getLine(i);
      lines.push({ text: line.translateToString(true), wrapped: line.isWrapped });
    }
    return lines;
  });
}

async function terminalText(page) {
  return (await terminalLines(page)).map((line) => line.text).join('\n');
}

const flowed = (text) => text.replace(/\s+/g, ' ');

// The terminal's text as it stands once `text` appears in it, wherever the program broke its
// lines.
function showing(page, text, seconds) {
  return until(`the terminal to show ${JSON.stringify(text)}`, async () => {
    const shown = await terminalText(page);
    return flowed(shown).includes(flowed(text)) && shown;
  }, seconds);
}

// The terminal's last line with something on it: where the learner is typing.
async function typingLine(page) {
  const lines = (await terminalLines(page)).map((line) => line.text).filter((text) => text.trim());
  return lines[lines.length - 1] || '';
}

function reading(page) {
  return page.evaluate(() => ({
    title: document.getElementById('reading-title').textContent,
    text: document.getElementById('reading-text').textContent,
    links: [...document.querySelectorAll('#reading-links a')].map((a) => ({ href: a.href, target: a.target })),
    scrollTop: document.getElementById('reading').scrollTop,
  }));
}

function document_(name) {
  return fs.readFileSync(path.join(siteFolder, 'lessons', name), 'utf8');
}

function readingShows(page, name) {
  const text = document_(name);
  return until(`the reading pane to show ${name}`, async () => {
    const now = await reading(page);
    return now.text === text && now;
  });
}

async function enter(page, line) {
  if (line) await page.keyboard.type(line);
  await page.keyboard.press('Enter');
}

async function withControl(page, key) {
  await page.keyboard.down('Control');
  await page.keyboard.press(key);
  await page.keyboard.up('Control');
}

function expect(condition, what) {
  if (!condition) throw new Error(what);
}

// Opens the site in a new tab of `width` pixels and waits for the menu.
async function openSite(context, width = 1280) {
  const page = await context.browser.newPage();
  context.watch(page);
  await page.setViewport({ width, height: 800 });
  await page.goto(context.origin + '/');
  await showing(page, 'Selection:');
  return page;
}

// A lesson chosen at the menu, its reading shown and its first Enter given.
async function startLesson(page, number, document) {
  await enter(page, String(number));
  await showing(page, 'press enter to continue..');
  await readingShows(page, document);
  await enter(page);
}

const checks = {
  async menu(context) {
    const page = await openSite(context);
    const shown = await terminalText(page);
    expect(shown.includes('Welcome to Part 1 of Zelvane: A text based Python Adventure'), 'no welcome');
    expect(shown.includes(' 7 - While Loops & If Else Statements'), 'no seventh topic');
    expect(await page.evaluate(() => document.activeElement === document.querySelector('.xterm-helper-textarea')),
      'the terminal has not the focus');
  },

  async 'Ctrl-C copies a selection, and else does nothing'(context) {
    await context.browser.defaultBrowserContext().overridePermissions(context.origin,
      ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
    const page = await openSite(context);
    await page.evaluate(() => navigator.clipboard.writeText('nothing copied'));
    await page.evaluate(() => window.zelvane.terminal.select(0, 0, 7));
    await withControl(page, 'KeyC');
    const copied = await page.evaluate(() => navigator.clipboard.readText());
    expect(copied === 'Welcome', `Ctrl-C copied ${JSON.stringify(copied)}`);
    await page.evaluate(() => window.zelvane.terminal.clearSelection());
    await page.keyboard.type('2');
    await withControl(page, 'KeyC');
    await enter(page);
    await showing(page, 'press enter to continue..');
  },

  async 'reading of topic 2, scrolled by Page Down'(context) {
    const page = await openSite(context);
    await enter(page, '2');
    await showing(page, 'press enter to continue..');
    const shown = await readingShows(page, 'print.txt');
    expect(shown.title === 'Print Statements', `the reading is headed ${JSON.stringify(shown.title)}`);
    expect(shown.scrollTop === 0, 'the reading does not start at its top');
    const before = await terminalText(page);
    await page.keyboard.press('PageDown');
    await until('the reading to scroll down', async () => (await reading(page)).scrollTop > 100);
    await page.keyboard.press('PageUp');
    await until('the reading to scroll back', async () => (await reading(page)).scrollTop === 0);
    expect(await terminalText(page) === before, 'Page Up or Down reached the terminal');
    // Still typing into the terminal: the lesson goes on.
    await enter(page);
    await showing(page, 'Try it for yourself.');
  },

  async 'print lesson, a typo mended with Left and an insert'(context) {
    const page = await openSite(context);
    await startLesson(page, 2, 'print.txt');
    await showing(page, 'with any word within the parantheses');
    await page.keyboard.type('print("hllo")');
    for (let i = 0; i < 5; ++i) await page.keyboard.press('ArrowLeft');
    await page.keyboard.type('e');
    await until('the mended line', async () => (await typingLine(page)) === 'print("hello")');
    await enter(page);
    const shown = await showing(page, 'You have finished this section.');
    expect(shown.includes('\nhello\n\n'), 'the lesson did not say hello on a line of its own');
    await enter(page, 'main()');
    await until('the menu again', async () => (await terminalText(page)).startsWith('Welcome to Part 1'));
  },

  async 'Up recalls a refused line'(context) {
    const page = await openSite(context);
    await startLesson(page, 2, 'print.txt');
    await enter(page, 'Print("hi")');
    await showing(page, 'please retype.');
    await page.keyboard.press('ArrowUp');
    await until('the refused line again', async () => (await typingLine(page)) === 'Print("hi")');
    await withControl(page, 'KeyA');
    await page.keyboard.press('Delete');
    await page.keyboard.type('p');
    await enter(page);
    const shown = await showing(page, 'You have finished this section.');
    expect(shown.includes('\nhi\n\n'), 'the recalled and mended line was not accepted');
  },

  async 'Tab at the Functions step'(context) {
    const page = await openSite(context);
    await startLesson(page, 5, 'functions.txt');
    await showing(page, 'Write the first line of the function that defines it:');
    await enter(page, 'def multiplyFunction():');
    await showing(page, 'define a new variable a and equal it to 5');
    await page.keyboard.press('Tab');
    await page.keyboard.type('a = 5');
    await enter(page);
    const shown = await showing(page, 'define a new variable2 b and equal it to 10');
    expect(shown.split('\n').filter((line) => line === '    a = 5').length === 2,
      'the line typed after Tab was not echoed and said back with four spaces');
  },

  async "topic 4's pause, and keys typed in it"(context) {
    const page = await openSite(context);
    await startLesson(page, 4, 'modules.txt');
    await enter(page, 'sleep(5)');
    await enter(page, 'from time import sleep');
    await showing(page, "now type 'sleep(5)' again");
    await page.keyboard.type('sleep(5)');
    await until('the typed line', async () => (await typingLine(page)).endsWith('sleep(5)'));
    const started = Date.now();
    await page.keyboard.press('Enter');
    await page.keyboard.type('xyz');
    await showing(page, 'And 5 seconds have passed, good job!', pauseSeconds + 10);
    const waited = (Date.now() - started) / 1000;
    expect(waited >= pauseSeconds - 0.1, `the pause lasted ${waited} s`);
    expect(!(await terminalText(page)).includes('xyz'), 'keys typed in the pause were shown');
    await until('the menu after the lesson', async () => (await terminalText(page)).startsWith('Welcome to Part 1'), 15);
    await enter(page, '7');
    await showing(page, 'press enter to continue..');
    expect(!(await terminalText(page)).includes('invalid literal'), 'keys typed in the pause were read');
  },

  async "topic 1's video"(context) {
    const page = await openSite(context);
    const tabs = context.blocked.length;
    await enter(page, '1');
    await showing(page, 'First watch this video. Press enter...');
    await enter(page);
    const link = await until('the video\'s link', async () => (await reading(page)).links[0]);
    expect(/^https:\/\/www\.youtube\.com\/watch\?v=[\w-]+$/.test(link.href), `the link is ${link.href}`);
    expect(link.target === '_blank', 'the link does not open a new tab');
    const opened = await until('the video\'s tab', () => context.blocked.slice(tabs).find((request) => request.document));
    expect(opened.url === link.href, `the new tab went to ${opened.url}`);
    await showing(page, 'Press enter once finished...');
    await enter(page);
    const shown = await readingShows(page, 'python.txt');
    expect(shown.links.length === 1 && shown.links[0].href === link.href, 'the link left when the reading came');
    expect(shown.title === 'Python, an interpreted language?', `the reading is headed ${shown.title}`);
  },

  async 'a document that cannot be fetched'(context) {
    context.replace = { path: 'lessons/print.txt', status: 404, body: 'not found' };
    try {
      const page = await openSite(context);
      await enter(page, '2');
      await showing(page, 'press enter to continue..');
      const said = await until('the document\'s fault', async () => {
        const now = await reading(page);
        return now.text.includes('could not be fetched') && now.text;
      });
      expect(said === 'print.txt could not be fetched (404 Not Found).', `the pane says ${JSON.stringify(said)}`);
    } finally {
      context.replace = null;
    }
  },

  async 'a program that fails is said on the page'(context) {
    context.replace = { path: 'zelvane.wasm', status: 200, body: 'no program here' };
    try {
      const page = await context.browser.newPage();
      context.watch(page);
      await page.goto(context.origin + '/');
      const said = await until('the fault said', () => page.evaluate(() => {
        const status = document.getElementById('status');
        return !status.hidden && status.classList.contains('fault') && status.textContent;
      }));
      expect(said.includes('The tutorial stopped because of a fault in the program'), `the page says ${said}`);
    } finally {
      context.replace = null;
    }
  },

  async 'a program that ends in a fault is said with its words'(context) {
    // In place of the program, one that says on its standard error why it ends, as the real one
    // does where it cannot write its output.
    const complaint = 'zelvane: cannot write output: No space left on device';
    context.replace = {
      path: 'zelvane.js',
      status: 200,
      type: 'text/javascript',
      body: `var createZelvane = (m) => { m.printErr(${JSON.stringify(complaint)}); m.onExit(1); return Promise.resolve(m); };`,
    };
    try {
      const page = await context.browser.newPage();
      context.watch(page);
      await page.goto(context.origin + '/');
      const said = await until('the end said', () => page.evaluate(() => {
        const status = document.getElementById('status');
        return !status.hidden && status.textContent.trim();
      }));
      expect(said.startsWith(`The tutorial has ended with status 1. ${complaint}`), `the page says ${said}`);
    } finally {
      context.replace = null;
    }
  },

  async 'the terminal fills its part of the window, and follows it'(context) {
    const page = await openSite(context);
    const measure = () => page.evaluate(() => {
      const { terminal } = window.zelvane;
      const pane = document.getElementById('terminal-pane').getBoundingClientRect();
      const screen = terminal.element.querySelector('.xterm-screen').getBoundingClientRect();
      const cell = screen.width / terminal.cols;
      // Filled: less than a cell and the scroll bar's room left over on the right and below.
      return { columns: terminal.cols, filled: pane.right - screen.right < cell + 40 && pane.bottom - screen.bottom < 2 * cell + 16 };
    });
    const wide = await measure();
    expect(wide.filled, 'the terminal leaves part of its pane empty');
    await page.setViewport({ width: 1000, height: 600 });
    const narrower = await until('the terminal to follow the window', async () => {
      const now = await measure();
      return now.columns < wide.columns && now;
    });
    expect(narrower.filled, 'the terminal does not fill its pane after the window changed');
    const stopped = await page.evaluate(() => !document.getElementById('status').hidden);
    expect(!stopped, 'the tutorial stopped when the window changed');
    await enter(page, '2');
    await showing(page, 'press enter to continue..');
  },

  async 'no word broken in a narrow window'(context) {
    const page = await openSite(context, 420);
    const layout = await page.evaluate(() => {
      const reading = document.getElementById('reading').getBoundingClientRect();
      const terminal = document.getElementById('terminal-pane').getBoundingClientRect();
      return { above: reading.bottom <= terminal.top + 1, width: terminal.width };
    });
    expect(layout.above && layout.width > 400, 'the reading is not above the terminal');
    await startLesson(page, 5, 'functions.txt');
    await showing(page, 'Write the first line of the function that defines it:');
    const lines = await terminalLines(page);
    const columns = await page.evaluate(() => window.zelvane.terminal.cols);
    expect(columns < 60, `the terminal is ${columns} columns wide`);
    const cut = lines.find((line) => line.wrapped);
    expect(!cut, `the terminal broke the line at ${JSON.stringify(cut && cut.text)}`);
    const pane = await page.evaluate(() => {
      const text = document.getElementById('reading-text');
      const broken = [];
      const node = text.firstChild;
      const words = /\S+/g;
      for (let match; (match = words.exec(node.data));) {
        const range = document.createRange();
        range.setStart(node, match.index);
        range.setEnd(node, match.index + match[0].length);
        const rows = new Set([...range.getClientRects()].map((rect) => Math.round(rect.top)));
        if (rows.size > 1) broken.push(match[0]);
      }
      const pane = document.getElementById('reading');
      return { broken, overflows: pane.scrollWidth > pane.clientWidth };
    });
    expect(!pane.broken.length, `the reading broke ${pane.broken.slice(0, 5).join(' ')}`);
    expect(!pane.overflows, 'the reading is wider than its pane');
  },

  async 'Ctrl-D ends, and the tutorial starts again'(context) {
    const page = await openSite(context);
    await withControl(page, 'KeyD');
    const said = await until('the end said', () => page.evaluate(() => {
      const status = document.getElementById('status');
      return !status.hidden && status.textContent;
    }));
    expect(said.includes('The tutorial has ended.'), `the page says ${said}`);
    await page.click('#restart');
    // The terminal is emptied as the end's words go: the menu after that is the new run's.
    await until('the end no longer said', () => page.evaluate(() => document.getElementById('status').hidden));
    await showing(page, 'Selection:');
    await enter(page, '2');
    await showing(page, 'press enter to continue..');
  },
};

async function main() {
  const chromium = findChromium();
  if (!chromium) {
    console.log('skipped: no chromium on PATH (or in ZELVANE_CHROMIUM)');
    process.exit(77);
  }
  const site = await serve(siteFolder);
  // `replace` answers one file of the site with a fault of the check's choosing.
  const context = { origin: site.origin, replace: null, errors: [] };
  const browser = await launch(chromium, site.origin, (url) =>
    context.replace && url === `${site.origin}/${context.replace.path}` ? context.replace : null);
  context.browser = browser.browser;
  context.blocked = browser.blocked;
  context.watch = (page) => {
    page.on('console', (message) => {
      // A fault put in by a check is the page's to show, and the browser's to log.
      if (message.type() === 'error' && !context.replace) context.errors.push(message.text());
    });
    page.on('pageerror', (error) => context.replace || context.errors.push(error.message));
  };
  let passed = 0;
  let failed = 0;
  try {
    for (const [name, check] of Object.entries(checks)) {
      if (chosen.length && !chosen.includes(name)) continue;
      const errors = context.errors.length;
      try {
        await check(context);
        expect(context.errors.length === errors, `the console said: ${context.errors.slice(errors).join(' | ')}`);
        console.log(`ok - ${name}`);
        ++passed;
      } catch (error) {
        console.log(`not ok - ${name}: ${error.message}`);
        ++failed;
      }
      for (const page of await context.browser.pages()) {
        if (page.url() !== 'about:blank') await page.close();
      }
    }
    const elsewhere = browser.blocked.filter((request) => !request.document);
    const check = 'nothing asked of another origin, nothing missing';
    if (elsewhere.length || site.missing.length) {
      console.log(`not ok - ${check}: ${[...elsewhere.map((r) => r.url), ...site.missing].join(' ')}`);
      ++failed;
    } else {
      console.log(`ok - ${check}`);
      ++passed;
    }
  } finally {
    await browser.close();
    await site.close();
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
