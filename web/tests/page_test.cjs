// The tutorial in a real browser: Debian's chromium, headless, on the site served from
// 127.0.0.1, typed at as a learner types. Usage: node page_test.cjs SITE_FOLDER [CHECK...]
// Exits 77 where no chromium is found.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const { serve, findChromium, launch, until, namedInSite } = require('./browser.cjs');

const siteFolder = path.resolve(process.argv[2] || 'site');
const axeSource = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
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
    blocks: document.getElementById('reading-text').childElementCount,
    links: [...document.querySelectorAll('#reading-links a')].map((a) => ({ href: a.href, target: a.target })),
    scrollTop: document.getElementById('reading').scrollTop,
  }));
}

const siteName = (source) => namedInSite(siteFolder, source);

// A new tab that the site's service worker does not serve, so that a file put in its place
// reaches the page.
async function bareTab(context) {
  const page = await context.browser.newPage();
  context.watch(page);
  await page.setBypassServiceWorker(true);
  return page;
}

function document_(name) {
  return fs.readFileSync(path.join(siteFolder, 'lessons', name), 'utf8');
}

// The document's text as the page shows it: headed by its title, its blocks below.
function readingShows(page, name) {
  const title = document_(name).split('\n')[0];
  return until(`the reading pane to show ${name}`, async () => {
    const now = await reading(page);
    return now.title === title && now.blocks > 1 && now;
  });
}

// The document's paragraphs as a reader of the file sees them: runs of lines at the left edge
// between blank lines, not headed by an underline, joined by one space.
function paragraphsOf(name) {
  const blocks = document_(name).split(/\n\n+/).map((block) => block.split('\n'));
  return blocks.filter((lines) => lines.length > 1 && lines.every((line) => /^[^\s\-=[]/.test(line)))
    .map((lines) => lines.join(' '));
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

// What the screen reader log was given, entry by entry, each a list of lines.
function heardEntries(page) {
  return page.evaluate(() => [...document.getElementById('heard').children]
    .map((entry) => [...entry.children].map((line) => line.textContent)));
}

// Waits until the log holds lines that start with `lines`, in this order, and returns all its
// lines.
function heardInOrder(page, lines) {
  return until(`the log to say ${JSON.stringify(lines)}`, async () => {
    const said = (await heardEntries(page)).flat();
    let at = 0;
    for (const line of said) if (at < lines.length && line.startsWith(lines[at])) ++at;
    return at === lines.length && said;
  });
}

const focusedId = (page) => page.evaluate(() => {
  const focused = document.activeElement;
  if (focused.classList.contains('xterm-helper-textarea')) return 'terminal';
  return focused.id || focused.tagName.toLowerCase();
});

// axe-core's findings that are serious or critical, as "rule: target" lines. The page's policy
// refuses a script element, so axe is given to the page as an evaluation.
async function seriousFindings(page) {
  await page.evaluate(axeSource);
  const violations = await page.evaluate(async () => (await window.axe.run(document, { resultTypes: ['violations'] })).violations);
  return violations.filter((violation) => ['serious', 'critical'].includes(violation.impact))
    .flatMap((violation) => violation.nodes.map((node) => `${violation.id}: ${node.target.join(' ')}`));
}

async function expectNoSeriousFindings(page, where) {
  const found = await seriousFindings(page);
  expect(!found.length, `axe found at ${where}: ${found.join('; ')}`);
}

// Runs `steps` with every connection to the site dropped. The browser's notices of the requests
// that failed meanwhile (a worker's check for its update) are the network's, not the page's.
async function withNetworkGone(context, steps) {
  const errors = context.errors.length;
  context.site.down = true;
  try {
    await steps();
  } finally {
    context.site.down = false;
    const dropped = context.errors.splice(errors);
    context.errors.push(...dropped.filter((error) => !error.includes('net::ERR_EMPTY_RESPONSE')));
  }
}

function terminalSize(page) {
  return page.evaluate(() => ({
    rows: window.zelvane.terminal.rows,
    sideways: document.documentElement.scrollWidth > document.documentElement.clientWidth,
  }));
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

  async 'what a screen reader is told: the menu, an exercise, a refusal'(context) {
    const page = await openSite(context);
    const menu = await heardInOrder(page, ['Welcome to Part 1 of Zelvane: A text based Python Adventure',
      '7 - While Loops & If Else Statements', 'Selection:']);
    expect(menu[menu.length - 1] === 'Selection:', `the log ends ${JSON.stringify(menu.slice(-2))}`);
    await enter(page, '2');
    await showing(page, 'press enter to continue..');
    await heardInOrder(page, ['Selection:', '2', 'Reading: Print Statements', 'press enter to continue..']);
    await readingShows(page, 'print.txt');
    await enter(page);
    await showing(page, 'with any word within the parantheses');
    await page.keyboard.type('Print("hi")');
    await page.keyboard.press('ArrowLeft');
    await page.keyboard.press('ArrowRight');
    await enter(page);
    await showing(page, 'please retype.');
    const said = await heardInOrder(page, ['Print("hi")', 'please retype.']);
    const refusal = 'please retype. Make sure it is like this example, no extra spaces or parantheses: print("word")';
    expect(said.includes(refusal), 'the refusal is not said as one sentence, where the terminal\'s width broke it');
    const typed = said.filter((line) => line.includes('Print("hi")'));
    expect(typed.length === 1, `the typed line was said ${typed.length} times: ${JSON.stringify(typed)}`);
    const drawn = said.find((line) => /\x1b|\[\d*[A-Za-z]|^P?r?i?n?t?\($/.test(line));
    expect(!drawn, `the log holds the terminal's drawing: ${JSON.stringify(drawn)}`);
    const tree = await (await page.createCDPSession()).send('Accessibility.getFullAXTree');
    const log = tree.nodes.find((node) => node.role && node.role.value === 'log');
    expect(log && !log.ignored, 'no log in the accessibility tree');
    const input = tree.nodes.find((node) => node.role && node.role.value === 'textbox');
    const described = input && input.description && input.description.value;
    expect(described === 'Esc then Tab leaves the terminal.', `the terminal is described as ${JSON.stringify(described)}`);
  },

  async 'the log joins only what the program broke: its own lines, a typed line, the page\'s words apart'(context) {
    const page = await openSite(context);
    await startLesson(page, 3, 'objects_operators.txt');
    await enter(page, '4');
    await enter(page, '7');
    await showing(page, 'Notice that spaceing matters');
    // A line of Python wider than the terminal was not broken by the program.
    let said = await heardInOrder(page, ["print('I combine '+str(in1)", 'Notice that spaceing matters when printing']);
    expect(said.includes('Notice that spaceing matters when printing'), 'the Python line and the next were said as one');
    await enter(page, 'main()');
    await showing(page, 'Selection:');
    await startLesson(page, 4, 'modules.txt');
    await enter(page, 'sleep(5)');
    await showing(page, "Type 'from time import sleep'");
    // A line that leads into the next was ended by the program, though the next word would fit.
    said = await heardInOrder(page, ["Let's first import the sleep method from the time module:"]);
    expect(said.includes("Let's first import the sleep method from the time module:"),
      'the line that leads into the next was joined to it');
    await page.close();
    // In a window 30 columns wide, the page's own words and a typed line stand apart.
    const narrow = await context.browser.newPage();
    context.watch(narrow);
    await narrow.setViewport({ width: 320, height: 256, deviceScaleFactor: 4 });
    await narrow.goto(context.origin + '/');
    await showing(narrow, 'Selection:');
    await enter(narrow, '2');
    await showing(narrow, 'press enter to continue..');
    said = await heardInOrder(narrow, ['2', 'Reading: Print Statements', 'press enter to continue..']);
    expect(said.includes('Reading: Print Statements') && said.includes('press enter to continue..'),
      `the reading's title was said with the prompt: ${JSON.stringify(said.slice(-3))}`);
    await enter(narrow);
    await showing(narrow, 'with any word within the parantheses');
    // Refused, the line is followed by a word that would have fitted after it.
    const typed = 'Print("words on a line")';
    await enter(narrow, typed);
    said = await heardInOrder(narrow, [typed, 'please retype.']);
    expect(said.includes(typed), `the typed line was joined to what followed: ${JSON.stringify(said.slice(-4))}`);
  },

  async 'Esc then Tab leaves the terminal; the Esc is not typed'(context) {
    const page = await openSite(context);
    const frame = () => page.evaluate(() => getComputedStyle(document.getElementById('terminal-pane')).borderTopColor);
    const framed = await frame();
    await page.keyboard.type('ab');
    await page.keyboard.press('Escape');
    await page.keyboard.press('Tab');
    expect(await focusedId(page) === 'reading', `Esc then Tab went to ${await focusedId(page)}`);
    expect(await frame() !== framed, 'the terminal\'s frame looks the same without the focus');
    await page.keyboard.press('Escape');
    await page.focus('.xterm-helper-textarea');
    await page.keyboard.press('Escape');
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    const back = await focusedId(page);
    expect(back !== 'terminal' && back !== 'reading', `Esc then Shift-Tab went to ${back}`);
    // Esc O H is Home: an Esc that reached the program would put the c first.
    await page.focus('.xterm-helper-textarea');
    await page.keyboard.type('OHc');
    await until('the line typed', async () => (await typingLine(page)).endsWith('abOHc'));
    await page.keyboard.press('Tab');
    expect(await focusedId(page) === 'terminal', 'Tab alone left the terminal');
  },

  async 'a skip link, and keys typed after a click in the reading'(context) {
    const page = await openSite(context);
    // Back from the terminal to the page's first stop.
    await page.keyboard.press('Escape');
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    const first = await page.evaluate(() => document.activeElement.textContent);
    expect(first === 'Skip to the reading', `the page's first stop is ${JSON.stringify(first)}`);
    await page.keyboard.press('Enter');
    await until('the reading to have the focus', async () => (await focusedId(page)) === 'reading');
    await page.click('#reading-text');
    expect(await focusedId(page) === 'reading', 'a click in the reading did not focus it');
    await page.keyboard.press('Space');
    await enter(page, '2');
    await showing(page, 'press enter to continue..');
    expect(await focusedId(page) === 'terminal', 'the keys did not bring the focus back to the terminal');
    expect(!(await terminalText(page)).includes('Selection:   2'), 'Space typed in the reading reached the terminal');
    // The link to the exercise takes the focus to the section's heading; a letter there is typed too.
    await enter(page);
    await showing(page, 'with any word within the parantheses');
    await page.focus('#reading-text .to-exercise a');
    await page.keyboard.press('Enter');
    await until('the exercise\'s heading to have the focus', () =>
      page.evaluate(() => document.activeElement.id === 'in-zelvane'));
    await page.keyboard.type('p');
    await until('the letter typed at the heading', async () => (await typingLine(page)).endsWith('p'));
  },

  async 'at 400 % of 1280x1024: ten rows, nothing sideways, the prompt in view after the reading'(context) {
    const page = await context.browser.newPage();
    context.watch(page);
    await page.setViewport({ width: 320, height: 256, deviceScaleFactor: 4 });
    await page.goto(context.origin + '/');
    await showing(page, 'Selection:');
    // Out to the reading, which the page scrolls to, and back by a key: the menu's prompt, on the
    // terminal's last row, is in the window again.
    await page.keyboard.press('Escape');
    await page.keyboard.press('Tab');
    expect(await focusedId(page) === 'reading', `Esc then Tab went to ${await focusedId(page)}`);
    await page.keyboard.type('2');
    await until('the key typed', async () => (await typingLine(page)).endsWith('Selection:  2'));
    const cursor = await page.evaluate(() => {
      const rows = document.querySelector('.xterm-rows').children;
      const row = rows[window.zelvane.terminal.buffer.active.cursorY].getBoundingClientRect();
      return { top: row.top, bottom: row.bottom, height: window.innerHeight };
    });
    // Within a pixel: the row's edges fall between device pixels.
    expect(cursor.top > -1 && cursor.bottom < cursor.height + 1,
      `the prompt's row lies at ${cursor.top}-${cursor.bottom} of a window ${cursor.height} high`);
    await page.keyboard.press('Enter');
    await showing(page, 'press enter to continue..');
    await readingShows(page, 'print.txt');
    await enter(page);
    await showing(page, 'with any word within the parantheses');
    const size = await terminalSize(page);
    expect(size.rows >= 10, `the terminal has ${size.rows} rows`);
    expect(!size.sideways, 'the page scrolls sideways');
    await expectNoSeriousFindings(page, '320x256');
  },


  async 'the page\'s looks: a dark scheme, and a cursor still where motion is reduced'(context) {
    const page = await context.browser.newPage();
    context.watch(page);
    await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'light' }, { name: 'prefers-reduced-motion', value: 'reduce' }]);
    await page.goto(context.origin + '/');
    await showing(page, 'Selection:');
    const looks = await page.evaluate(() => ({
      scheme: getComputedStyle(document.documentElement).colorScheme,
      blinks: window.zelvane.terminal.options.cursorBlink,
    }));
    expect(looks.scheme === 'dark', `the colour scheme is ${looks.scheme}`);
    expect(looks.blinks === false, 'the cursor blinks where motion is reduced');
    await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'no-preference' }]);
    await until('the cursor to blink again', () => page.evaluate(() => window.zelvane.terminal.options.cursorBlink));
  },

  async 'the page\'s policy holds and refuses nothing of its own'(context) {
    const page = await openSite(context);
    await startLesson(page, 2, 'print.txt');
    await showing(page, 'with any word within the parantheses');
    // Under the policy, a script put in the page is refused; the console's notice of that
    // refusal is this check's own.
    const refused = await page.evaluate(() => new Promise((resolve) => {
      document.addEventListener('securitypolicyviolation', (event) => resolve(event.effectiveDirective));
      const script = document.createElement('script');
      script.textContent = 'window.injected = true';
      document.body.append(script);
      setTimeout(() => resolve(window.injected ? 'nothing' : 'no event'), 2000);
    }));
    expect(refused === 'script-src-elem', `an injected script met ${refused}`);
    context.errors = context.errors.filter((error) => !error.includes('Content Security Policy'));
  },

  async 'the site\'s files are named by their content'(context) {
    const crypto = require('node:crypto');
    const index = fs.readFileSync(path.join(siteFolder, 'index.html'), 'utf8');
    const worker = fs.readFileSync(path.join(siteFolder, 'sw.js'), 'utf8');
    const sources = ['zelvane.js', 'zelvane.wasm', 'zelvane-page.js', 'style.css', 'unicode-widths.js',
      'compile-early.js', 'xterm/xterm.js', 'xterm/xterm.css', 'xterm/addon-fit.js'];
    for (const source of sources) {
      const name = namedInSite(siteFolder, source);
      const content = fs.readFileSync(path.join(siteFolder, name));
      const hash = crypto.createHash('sha256').update(content).digest('hex').slice(0, 16);
      expect(name.includes(`.${hash}.`), `${name} is not named by its content`);
      expect(worker.includes(`"${name}"`), `the worker keeps no ${name}`);
      expect(!fs.existsSync(path.join(siteFolder, source)), `${source} is also there under its own name`);
    }
    expect(!/"(zelvane|xterm\/xterm)\.(js|wasm|css)"/.test(index), 'index.html names a file by its own name');
    const page = await openSite(context);
    const wasm = await page.evaluate(() => performance.getEntriesByType('resource').map((entry) => entry.name)
      .filter((name) => name.endsWith('.wasm')));
    expect(wasm.length === 1 && wasm[0].endsWith(namedInSite(siteFolder, 'zelvane.wasm')), `the page fetched ${wasm}`);
  },

  async 'the licences, linked from the page'(context) {
    const page = await openSite(context);
    await Promise.all([page.waitForNavigation(), page.click('footer a')]);
    const title = await page.evaluate(() => document.title);
    expect(title === 'Zelvane: licences', `the link led to ${JSON.stringify(title)}`);
    const text = await page.evaluate(() => document.body.innerText);
    const zelvane = fs.readFileSync(path.join(__dirname, '../../LICENSE'), 'utf8').match(/^Copyright .*$/m)[0];
    for (const words of [zelvane, 'UNICODE, INC. LICENSE AGREEMENT', 'Copyright (c) 2017-2019, The xterm.js authors',
      'The Emscripten Authors', 'musl']) {
      expect(text.includes(words), `the licences page leaves out ${JSON.stringify(words)}`);
    }
  },

  async 'the manifest'(context) {
    const page = await openSite(context);
    const client = await page.createCDPSession();
    const { errors, data } = await client.send('Page.getAppManifest');
    expect(!errors.length, `the manifest's faults: ${JSON.stringify(errors)}`);
    const manifest = JSON.parse(data);
    expect(manifest.name === 'Zelvane: first steps in Python' && manifest.short_name === 'Zelvane', `the manifest names ${manifest.name}`);
    expect(manifest.icons.some((icon) => icon.src === 'zelvane.svg' && icon.type === 'image/svg+xml'), 'no icon from the SVG');
    expect(manifest.theme_color && manifest.background_color, 'the manifest gives no colours');
  },

  async 'the loading note while the program is on its way'(context) {
    let release;
    const wasm = '/' + namedInSite(siteFolder, 'zelvane.wasm');
    context.site.hold = (address) => (address === wasm ? new Promise((resolve) => { release = resolve; }) : null);
    try {
      const page = await bareTab(context);
      await page.goto(context.origin + '/');
      await until('the program to be asked for', () => release);
      const note = await page.evaluate(() => {
        const loading = document.getElementById('loading');
        return !loading.hidden && loading.getClientRects().length && loading.textContent;
      });
      expect(note === 'Loading the tutorial…', `the page says ${JSON.stringify(note)}`);
      release();
      await showing(page, 'Selection:');
      expect(await page.evaluate(() => document.getElementById('loading').hidden), 'the note stays after the program ran');
    } finally {
      context.site.hold = () => null;
    }
  },

  async 'a topic with the network gone'(context) {
    // A tab the worker does not serve: the page itself holds the documents.
    const page = await bareTab(context);
    await page.goto(context.origin + '/');
    await showing(page, 'Selection:');
    await until('the worker and the seven documents', () => page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      return performance.getEntriesByType('resource').filter((entry) => entry.name.includes('/lessons/')).length === 7;
    }));
    await withNetworkGone(context, () => startLesson(page, 2, 'print.txt'));
  },

  async 'a reload with the network gone, after one visit'(context) {
    const browserContext = await context.browser.createBrowserContext();
    try {
      const page = await browserContext.newPage();
      context.watch(page);
      await page.goto(context.origin + '/');
      await showing(page, 'Selection:');
      await until('the page to be kept', () => page.evaluate(() => navigator.serviceWorker.controller !== null));
      await withNetworkGone(context, async () => {
        await page.reload();
        await showing(page, 'Selection:');
        await startLesson(page, 2, 'print.txt');
        await showing(page, 'with any word within the parantheses');
      });
    } finally {
      await browserContext.close();
    }
  },

  async 'axe finds nothing serious: the menu, a refusal, 420 px, the end'(context) {
    const page = await openSite(context);
    await expectNoSeriousFindings(page, 'the menu');
    await startLesson(page, 2, 'print.txt');
    await enter(page, 'Print("hi")');
    await showing(page, 'please retype.');
    await expectNoSeriousFindings(page, 'a refusal in topic 2');
    await page.setViewport({ width: 420, height: 800 });
    await until('the narrow layout', () => page.evaluate(() => innerWidth === 420));
    await expectNoSeriousFindings(page, '420 px');
    await withControl(page, 'KeyC');
    await page.keyboard.press('ArrowUp');
    await withControl(page, 'KeyU');
    await enter(page);
    await page.keyboard.type('x');
    await withControl(page, 'KeyU');
    await withControl(page, 'KeyD');
    await until('the end said', () => page.evaluate(() => !document.getElementById('status').hidden));
    await expectNoSeriousFindings(page, 'the end');
  },

  async 'a window resized mid-line shows the line once'(context) {
    const page = await openSite(context);
    // The prompt and 48 letters fill the 61 columns at 1280 px exactly; the rest runs on below.
    const typed = 'abcdefghij'.repeat(7);
    expect(await page.evaluate(() => window.zelvane.terminal.cols) === 61, 'the terminal is not 61 columns wide');
    await page.keyboard.type(typed);
    await until('the typed line', async () => (await terminalText(page)).replace(/\n/g, '').includes(typed));
    for (const width of [1000, 1800, 420]) {
      const before = await page.evaluate(() => window.zelvane.terminal.cols);
      await page.setViewport({ width, height: 800 });
      await until(`the line once at ${width} px`, async () => {
        const lines = await terminalLines(page);
        const columns = await page.evaluate(() => window.zelvane.terminal.cols);
        const start = lines.findIndex((line) => line.text.startsWith(' Selection:'));
        const prompts = lines.filter((line) => line.text.startsWith(' Selection:')).length;
        const shown = lines.slice(start).map((line) => line.text).join('');
        return columns !== before && prompts === 1 && shown === ` Selection:  ${typed}`;
      });
    }
    await enter(page);
    await showing(page, 'Selection:');
  },

  async "the terminal counts columns by the program's table"(context) {
    // The page's table and the program's, both made by tools/gen_unicode_table.py.
    const program = fs.readFileSync(path.join(__dirname, '../../src/text/unicode_table.cpp'), 'utf8');
    const rows = (name) => [...program.split(`const Range ${name}_data[] = {`)[1].split('};')[0]
      .matchAll(/\{(0x[0-9a-f]+), (0x[0-9a-f]+)\}/g)].map((row) => [Number(row[1]), Number(row[2])]);
    const version = program.match(/version = "([\d.]+)"/)[1];
    const page = await openSite(context);
    const table = await page.evaluate(() => window.zelvaneColumns);
    expect(table.version === version, `the page's table is Unicode ${table.version}, the program's ${version}`);
    expect(JSON.stringify(table.wide) === JSON.stringify(rows('wide')), 'the wide characters differ');
    expect(JSON.stringify(table.zeroWidth) === JSON.stringify(rows('zero_width')), 'the marks differ');
    // The snake, and two that Unicode 11 counts as one column.
    const columns = await page.evaluate(async () => {
      const { terminal } = window.zelvane;
      const counted = [];
      for (const text of ['\u{1F40D}', '\u{1FAE0}', '\u{1F6DD}', 'e\u0301', 'a']) {
        counted.push(await new Promise((resolve) => terminal.write(`\r\n${text}`, () => resolve(terminal.buffer.active.cursorX))));
      }
      return counted;
    });
    expect(JSON.stringify(columns) === '[2,2,2,1,1]', `the terminal gave them ${columns} columns`);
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
    // The buttons for a phone, which has no such keys, scroll it too and leave the focus be.
    await page.click('#page-down');
    await until('the reading to scroll down by its button', async () => (await reading(page)).scrollTop > 100);
    await page.click('#page-up');
    await until('the reading to scroll back by its button', async () => (await reading(page)).scrollTop === 0);
    expect(await focusedId(page) === 'terminal', 'a button took the focus from the terminal');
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
      expect(said === 'print.txt could not be fetched (404 Not Found).Try again', `the pane says ${JSON.stringify(said)}`);
      context.replace = null;
      await page.click('#reading-text button');
      await readingShows(page, 'print.txt');
      await enter(page);
      await showing(page, 'with any word within the parantheses');
    } finally {
      context.replace = null;
    }
  },

  async 'a program that fails is said on the page'(context) {
    context.replace = { path: siteName('zelvane.wasm'), status: 200, body: 'no program here' };
    try {
      const page = await bareTab(context);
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
      path: siteName('zelvane.js'),
      status: 200,
      type: 'text/javascript',
      body: `var createZelvane = (m) => { m.printErr(${JSON.stringify(complaint)}); m.onExit(1); return Promise.resolve(m); };`,
    };
    try {
      const page = await bareTab(context);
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

  async 'at 420 px: the terminal breaks no line, the reading flows'(context) {
    const page = await openSite(context, 420);
    const layout = await page.evaluate(() => {
      const reading = document.getElementById('reading').getBoundingClientRect();
      const terminal = document.getElementById('terminal-pane').getBoundingClientRect();
      return { above: reading.bottom <= terminal.top + 1, width: terminal.width };
    });
    expect(layout.above && layout.width > 400, 'the reading is not above the terminal');
    await startLesson(page, 2, 'print.txt');
    await showing(page, 'with any word within the parantheses');
    const lines = await terminalLines(page);
    const columns = await page.evaluate(() => window.zelvane.terminal.cols);
    expect(columns < 60, `the terminal is ${columns} columns wide`);
    const cut = lines.find((line) => line.wrapped);
    expect(!cut, `the terminal broke the line at ${JSON.stringify(cut && cut.text)}`);
    // The file's first paragraph, cut at about 70 columns there, is one paragraph in the page,
    // filled by the browser to the pane's width.
    const paragraph = paragraphsOf('print.txt')[0];
    const shown = await page.evaluate((text) => {
      const found = [...document.querySelectorAll('#reading-text p')].find((p) => p.textContent === text);
      if (!found) return null;
      const range = document.createRange();
      range.selectNodeContents(found);
      const pane = document.getElementById('reading');
      return {
        rows: new Set([...range.getClientRects()].map((rect) => Math.round(rect.top))).size,
        widest: Math.max(...[...range.getClientRects()].map((rect) => rect.width)),
        pane: pane.clientWidth,
        overflows: pane.scrollWidth > pane.clientWidth,
        size: parseFloat(getComputedStyle(found).fontSize),
      };
    }, paragraph);
    expect(shown, `no paragraph of the reading is ${JSON.stringify(paragraph)}`);
    expect(shown.rows > 1 && shown.widest > shown.pane * 0.7, 'the paragraph is not filled to the pane');
    expect(!shown.overflows, 'the reading is wider than its pane');
    expect(shown.size >= 14, `the reading's type is ${shown.size} px`);
  },

  async 'the link to the exercise'(context) {
    const page = await openSite(context);
    await enter(page, '2');
    await readingShows(page, 'print.txt');
    const state = () => page.evaluate(() => {
      const section = document.getElementById('in-zelvane');
      const pane = document.getElementById('reading').getBoundingClientRect();
      const top = section.getBoundingClientRect().top - pane.top;
      // Scrolled to the section, its top may lie a fraction of a pixel above the pane's.
      return {
        inView: top > -1 && top < pane.height / 2,
        beside: !document.getElementById('exercise-link').hidden,
        focused: document.activeElement === section ? 'section' : document.activeElement.className,
      };
    });
    const before = await until('the link beside the terminal', async () => {
      const now = await state();
      return now.beside && now;
    });
    expect(!before.inView, 'the exercise is in view at the start');
    await page.click('#reading-text .to-exercise a');
    const after = await until('the exercise in view', async () => {
      const now = await state();
      return now.inView && !now.beside && now;
    });
    expect(after.focused === 'section', `the link left the focus on ${after.focused}`);
    await page.evaluate(() => { document.getElementById('reading').scrollTop = 0; });
    await until('the link beside the terminal again', async () => (await state()).beside);
    await page.click('#exercise-link a');
    const beside = await until('the exercise in view again', async () => {
      const now = await state();
      return now.inView && now;
    });
    expect(beside.focused === 'xterm-helper-textarea', 'the link beside the terminal took the focus from it');
  },

  async "python.txt in the page, without the console's keys"(context) {
    const page = await openSite(context);
    await enter(page, '1');
    await showing(page, 'First watch this video. Press enter...');
    await enter(page);
    await showing(page, 'Press enter once finished...');
    await enter(page);
    const shown = await readingShows(page, 'python.txt');
    for (const words of ['Ctrl-Z', 'Space shows the next page', 'q takes you back', 'Ctrl-C ends the tutorial',
      'Zelvane window', 'where no desktop can show it', 'F7', '[At a terminal]']) {
      expect(!shown.text.includes(words), `the page's reading says ${JSON.stringify(words)}`);
    }
    for (const words of ['Page Up and Page Down, the keys or the two buttons of those names', 'the page then offers to start again',
      '[In the page]']) {
      expect(flowed(shown.text).includes(words), `the page's reading leaves out ${JSON.stringify(words)}`);
    }
  },

  async 'Ctrl-D ends, and the tutorial starts again'(context) {
    const page = await openSite(context);
    const first = await reading(page);
    await enter(page, '2');
    await readingShows(page, 'print.txt');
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
    const again = await reading(page);
    expect(again.text === first.text && again.title === first.title, `the reading after starting again: ${again.title}, ${again.text.slice(0, 40)}`);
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
  const context = { origin: site.origin, site, replace: null, errors: [] };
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
