// The web build made as a page makes it, with a page of this test's own under node: what the
// program asks of the page (documents read from it and shown as HTML under their topics'
// titles, the video's address, the typed-ahead keys dropped after a pause, the end), and that
// lines are edited in the program.
//   node --no-experimental-fetch web_page_contract_test.cjs ZELVANE_JS
'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');

const lessonText = (name) => fs.readFileSync(path.join(__dirname, '../../../lessons', name), 'utf8');

const createZelvane = require(path.resolve(process.argv[2]));
const decoder = new TextDecoder();
const encoder = new TextEncoder();

// Each step waits until `prompt` has been written since the step before typed its keys, then
// types `keys`, or gives the page's `news` instead ('columns', with the terminal's new
// `columns`, or 'document').
async function run(steps, startColumns = 60, pageChanges = {}) {
  const calls = [];
  const shown = [];
  let output = '';
  let next = 0;
  let seenUpTo = 0;
  let answer = null;
  let columns = startColumns;
  const answerWhenReady = () => {
    if (!answer || next >= steps.length) return;
    const step = steps[next];
    if (output.indexOf(step.prompt, seenUpTo) < 0) return;
    seenUpTo = output.length;
    const resolve = answer;
    answer = null;
    ++next;
    if (step.news) {
      columns = step.columns || columns;
      if (step.run) step.run();
      calls.push(`news ${step.news}`);
      return resolve(step.news);
    }
    calls.push(`keys ${JSON.stringify(step.keys)}`);
    resolve(encoder.encode(step.keys));
  };
  const page = {
    write(bytes) {
      assert.ok(bytes instanceof Uint8Array);
      output += decoder.decode(bytes);
      answerWhenReady();
    },
    read() {
      return new Promise((resolve) => {
        answer = resolve;
        answerWhenReady();
      });
    },
    discardTypedAhead: () => calls.push('discard'),
    say: () => {},
    columns: () => columns,
    documentText: lessonText,
    showDocument: (name, title, heading, body) => calls.push(`show ${name} | ${title}`) && shown.push({ heading, body }),
    awaitDocument: (name, title) => calls.push(`await ${name} | ${title}`),
    openAddress: (address) => calls.push(`open ${address}`),
    ...pageChanges,
  };
  const errors = [];
  const status = await new Promise((resolve, reject) => {
    const deadline = setTimeout(() => reject(new Error(`no end; output so far: ${JSON.stringify(output)}`)), 60000);
    createZelvane({
      arguments: [],
      zelvanePage: page,
      print: (text) => errors.push(`print: ${text}`),
      printErr: (text) => errors.push(`printErr: ${text}`),
      onExit: (code) => {
        clearTimeout(deadline);
        resolve(code);
      },
      // Under node the runtime would end this test's process; a page's runtime throws instead.
      quit: (code, toThrow) => {
        throw toThrow;
      },
      onAbort: (what) => reject(new Error(`aborted: ${what}`)),
    }).catch(reject);
  });
  return { status, calls, shown, output, errors, typed: next };
}

const tests = {
  // Topic 2 passed with a typo mended by Left and an insert; "main ()" refused, then recalled
  // with Up and mended; Ctrl-D on an empty line ends the tutorial with status 0.
  async 'the Print lesson, edited in the program'() {
    const left = '\x1b[D';
    const r = await run([
      { prompt: ' Selection:  ', keys: '2\r' },
      { prompt: 'press enter to continue..', keys: '\r' },
      { prompt: '\n\n', keys: 'prnt("Hi")' + left.repeat(8) + 'i\r' },
      { prompt: 'main menu\n', keys: 'main ()\r' },
      { prompt: 'main menu\n', keys: '\x1b[A' + left.repeat(2) + '\x7f\r' },
      { prompt: ' Selection:  ', keys: '\x04' },
    ]);
    assert.deepStrictEqual(r.errors, []);
    assert.strictEqual(r.status, 0);
    assert.strictEqual(r.typed, 6);
    assert.deepStrictEqual(r.calls.filter((c) => !c.startsWith('keys')), ['show print.txt | Print Statements']);
    assert.strictEqual(r.shown[0].heading, 'Print Statements');
    assert.ok(r.shown[0].body.includes('<h3 id="in-zelvane">In Zelvane</h3>'), 'the HTML has no exercise section');
    assert.ok(r.output.includes('print("Hi")\r\nHi\n\n'), 'the mended line is drawn and accepted');
    assert.ok(!r.output.includes('please retype'), 'the mended line is not refused');
    assert.ok(r.output.includes('Retry\n'), '"main ()" is refused');
    assert.ok(r.output.includes('main()\r\n\x1b[H\x1b[2J\x1b[3J'), 'the recalled and mended line leads back to the menu');
  },

  // Topic 1 opens the video's address after the first Enter and its document after the second.
  async 'the video, then the document'() {
    const r = await run([
      { prompt: ' Selection:  ', keys: '1\r' },
      { prompt: 'Press enter...', keys: '\r' },
      { prompt: 'Press enter once finished...', keys: '\r' },
      { prompt: 'main menu\n', keys: 'main()\r' },
      { prompt: ' Selection:  ', keys: '\x04' },
    ]);
    assert.strictEqual(r.status, 0);
    const shown = r.calls.filter((c) => !c.startsWith('keys "\\u0004'));
    assert.deepStrictEqual(shown, [
      'keys "1\\r"',
      'keys "\\r"',
      'open https://www.youtube.com/watch?v=rfscVS0vtbw',
      'keys "\\r"',
      'show python.txt | Python, an interpreted language?',
      'keys "main()\\r"',
    ]);
  },

  // Keys that came with Enter in one piece are kept for the next prompt, as a paste is; after
  // a pause the page is asked to drop what was typed meanwhile. Lesson 4 pauses ten seconds.
  async 'keys after Enter, and a pause'() {
    const r = await run([
      { prompt: ' Selection:  ', keys: '4\rx\r' },
      { prompt: '5 seconds\n', keys: 'sleep(5)\r' },
      { prompt: "'from time import sleep'\n", keys: 'from time import sleep\r' },
      { prompt: 'the magic\n', keys: 'sleep(5)\r' },
      { prompt: ' Selection:  ', keys: '\x04' },
    ]);
    assert.strictEqual(r.status, 0);
    assert.ok(r.output.includes('press enter to continue..x\r\n'), 'the key after Enter went to the next prompt');
    const afterLastStage = r.calls.slice(r.calls.indexOf('keys "sleep(5)\\r"', r.calls.indexOf('keys "from time import sleep\\r"')));
    assert.deepStrictEqual(afterLastStage.slice(1), ['discard', 'discard', 'discard', 'keys "\\u0004"']);
  },

  // A document the page has still to fetch is waited for without holding up the lesson, and
  // shown when the page says it has come; a terminal whose columns change has the line drawn
  // again at once, from the prompt's row.
  async "the page's news: a document come, the columns changed"() {
    let come = false;
    const r = await run([
      { prompt: ' Selection:  ', keys: '2\r' },
      { prompt: 'press enter to continue..', keys: 'abc' },
      { prompt: 'abc', news: 'document', run: () => { come = true; } },
      { prompt: '', news: 'columns', columns: 20 },
      { prompt: '', keys: '\r' },
      { prompt: '\n\n', keys: '\x04' },
    ], 60, { documentText: (name) => (come ? lessonText(name) : null) });
    assert.deepStrictEqual(r.calls.filter((c) => !c.startsWith('keys')),
      ['await print.txt | Print Statements', 'news document', 'show print.txt | Print Statements', 'news columns']);
    assert.ok(r.output.includes('press enter to continue..abc\r\x1b[Jpress enter to continue..abc'),
      'the line is not drawn again from its row');
  },

  // A page that can no longer give keys ends the session as a failed read does.
  async 'a read that fails'() {
    const r = await run([], 60, { read: () => Promise.reject(new Error('the terminal is gone')) });
    assert.strictEqual(r.status, 1);
    assert.deepStrictEqual(r.errors, ['printErr: zelvane: cannot read input: I/O error\n']);
  },
};

(async () => {
  let failed = 0;
  for (const [name, test] of Object.entries(tests)) {
    try {
      await test();
      console.log(`ok: ${name}`);
    } catch (error) {
      ++failed;
      console.log(`FAILED: ${name}\n${error.stack}`);
    }
  }
  process.exit(failed ? 1 : 0);
})();
