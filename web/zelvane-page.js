// The page around the tutorial: an xterm.js terminal for the program's console, the reading pane
// for its documents and links, a log that says the program's words to a screen reader, and a new
// instance of the program for every run.
(function () {
  'use strict';

  const encoder = new TextEncoder();
  const byId = (id) => document.getElementById(id);
  const readingPane = byId('reading');
  const readingTitle = byId('reading-title');
  const readingLinks = byId('reading-links');
  const readingText = byId('reading-text');
  const firstReading = readingText.innerHTML;
  const terminalPane = byId('terminal-pane');
  const exerciseLink = byId('exercise-link');
  const statusBar = byId('status');
  const statusText = byId('status-text');
  const restartButton = byId('restart');

  const stillness = window.matchMedia('(prefers-reduced-motion: reduce)');
  const terminal = new Terminal({
    allowProposedApi: true,
    convertEol: true,
    cursorBlink: !stillness.matches,
    fontFamily: 'ui-monospace, "DejaVu Sans Mono", monospace',
    fontSize: 15,
    scrollback: 5000,
    theme: { background: '#000000', foreground: '#e8f5e9', cursor: '#8bc34a' },
  });
  stillness.addEventListener('change', () => { terminal.options.cursorBlink = !stillness.matches; });
  const fitAddon = new FitAddon.FitAddon();
  terminal.loadAddon(fitAddon);

  // The terminal counts a character's columns as the program does, so that a line the program
  // fits to the width is drawn as it was fitted.
  function countColumnsAsTheProgram(table) {
    const within = (ranges, c) => {
      let low = 0;
      let high = ranges.length - 1;
      while (low <= high) {
        const middle = (low + high) >> 1;
        if (c < ranges[middle][0]) high = middle - 1;
        else if (c > ranges[middle][1]) low = middle + 1;
        else return true;
      }
      return false;
    };
    const wcwidth = (c) => {
      if (c < 0x20 || (c >= 0x7f && c < 0xa0) || within(table.zeroWidth, c)) return 0;
      return within(table.wide, c) ? 2 : 1;
    };
    // A mark joins the character before it, as in xterm.js's own tables.
    const charProperties = (c, preceding) => {
      let width = wcwidth(c);
      let joins = width === 0 && preceding !== 0;
      if (joins) {
        const before = (preceding >> 1) & 3;
        if (before === 0) joins = false;
        else width = Math.max(width, before);
      }
      return (width << 1) | (joins ? 1 : 0);
    };
    terminal.unicode.register({ version: table.version, wcwidth, charProperties });
    terminal.unicode.activeVersion = table.version;
  }
  if (window.zelvaneColumns) countColumnsAsTheProgram(window.zelvaneColumns);

  function openTerminal() {
    terminal.open(byId('terminal'));
    fitAddon.fit();
    // Fitted in the next frame: fitting inside the observer would resize what it observes in the
    // same frame, which the browser reports as an error.
    new ResizeObserver(() => requestAnimationFrame(() => fitAddon.fit())).observe(terminalPane);
    terminal.textarea.addEventListener('blur', () => { escapeHeld = false; });
    // Said with the terminal's name as the focus comes to it.
    terminal.textarea.setAttribute('aria-describedby', 'leave');
    terminal.focus();
  }

  // What the program says, for a screen reader: its output as text in a polite log, the escape
  // sequences taken out. The line editor's drawing is not said, only the line once entered.
  const heard = {
    region: byId('heard'),
    decoder: new TextDecoder(),
    pending: '',
    timer: 0,
    // eslint-disable-next-line no-control-regex
    escapes: /\x1b(?:\[[0-?]*[ -/]*[@-~]|\][^\x07\x1b]*(?:\x07|\x1b\\)?|[()][0-9A-Za-z]|[ -~])|[\x00-\x09\x0b-\x1f\x7f]/g,
    // What the program writes in one go, as it waits, is one entry of the log.
    output(bytes) {
      this.pending += this.decoder.decode(bytes, { stream: true });
      if (!this.timer) this.timer = setTimeout(() => this.flush(), 0);
    },
    // A prompt, a line typed, the page's own words: an entry of their own, after what came before,
    // never taken for the rest of a line the program broke.
    say(text) {
      clearTimeout(this.timer);
      this.flush();
      this.pending = text;
      this.flush();
    },
    // A line the program broke at the terminal's width goes on in the next, to be said as one
    // sentence: where the next line's first word would have fitted, the program ended the line.
    // A line wider than the terminal was not broken (the program's own lines of Python), and one
    // that ends a sentence or leads into what follows is taken as ended by the program.
    paragraphs(text) {
      const paragraphs = [];
      let last = null;
      for (const line of text.split('\n')) {
        const said = line.replace(/\s+/g, ' ').trim();
        if (!said) {
          last = null;
          continue;
        }
        const broken = last && last.length <= terminal.cols && !/[.:?!]$/.test(last) &&
          last.length + 1 + said.split(' ')[0].length > terminal.cols;
        if (broken) paragraphs[paragraphs.length - 1] += ` ${said}`;
        else paragraphs.push(said);
        last = line.trimEnd();
      }
      return paragraphs;
    },
    flush() {
      this.timer = 0;
      const lines = this.paragraphs(this.pending.replace(this.escapes, ''));
      this.pending = '';
      if (!lines.length) return;
      const entry = document.createElement('div');
      for (const line of lines) {
        const paragraph = document.createElement('p');
        paragraph.textContent = line;
        entry.append(paragraph);
      }
      this.region.append(entry);
      // A long session's log keeps its last entries.
      while (this.region.childElementCount > 200) this.region.firstElementChild.remove();
    },
    clear() {
      this.pending = '';
      this.region.replaceChildren();
    },
  };

  // The run now going on; keys belong to it alone.
  let session = null;

  function scrollReading(up) {
    const step = Math.max(readingPane.clientHeight - 40, 40);
    readingPane.scrollBy(0, up ? -step : step);
  }

  // The page's own controls, in the order Tab visits them.
  function controls() {
    return [...document.querySelectorAll('a[href], button, summary, [tabindex="0"]')]
      .filter((element) => element.getClientRects().length && !element.closest('[hidden]') &&
        !terminal.element.contains(element));
  }

  // Esc then Tab leaves the terminal forwards, Esc then Shift-Tab backwards, as a keyboard
  // alone must be able to.
  function leaveTerminal(backwards) {
    const all = controls();
    const after = all.filter((element) =>
      terminal.element.compareDocumentPosition(element) & Node.DOCUMENT_POSITION_FOLLOWING);
    const before = all.filter((element) => !after.includes(element));
    const next = backwards ? before[before.length - 1] || after[after.length - 1] : after[0] || before[0];
    if (next) next.focus();
  }

  // An Esc is held until the next key: before Tab it leaves the terminal and is not the
  // program's; before any other key it is sent as typed.
  let escapeHeld = false;
  const modifiers = ['Shift', 'Control', 'Alt', 'Meta'];

  function escapeKey(event) {
    const plain = !event.ctrlKey && !event.altKey && !event.metaKey && !event.shiftKey;
    if (event.key === 'Escape' && plain) {
      if (event.type === 'keydown') {
        if (escapeHeld) terminal.input('\x1b');
        escapeHeld = true;
      }
      return false;
    }
    if (!escapeHeld || event.type !== 'keydown' || modifiers.includes(event.key)) return true;
    escapeHeld = false;
    if (event.key === 'Tab' && !event.ctrlKey && !event.altKey && !event.metaKey) {
      event.preventDefault();
      leaveTerminal(event.shiftKey);
      return false;
    }
    terminal.input('\x1b');
    return true;
  }

  // Page Up and Page Down scroll the reading and Ctrl-C copies: the keys stay with the page, so
  // the terminal keeps the focus and the program never sees them.
  terminal.attachCustomKeyEventHandler((event) => {
    if (!escapeKey(event)) return false;
    const plain = !event.ctrlKey && !event.altKey && !event.metaKey && !event.shiftKey;
    if (plain && (event.key === 'PageUp' || event.key === 'PageDown')) {
      if (event.type === 'keydown') scrollReading(event.key === 'PageUp');
      event.preventDefault();
      return false;
    }
    if (event.ctrlKey && !event.altKey && !event.metaKey && !event.shiftKey && event.key.toLowerCase() === 'c') {
      // With a selection the browser's own copy goes ahead and xterm.js fills the clipboard.
      if (!terminal.hasSelection()) event.preventDefault();
      return false;
    }
    return true;
  });

  terminal.onData((data) => {
    if (session) session.hold(encoder.encode(data));
  });
  terminal.onResize(() => {
    if (session) session.columnsChanged();
  });

  // A letter or Enter typed where nothing takes it, on the page itself or in the reading (after
  // a click there, or at the heading its link to the exercise went to), is meant for the
  // terminal; Space and the arrows keep scrolling. The prompt's row comes back into view, which
  // the reading may have scrolled away at a high zoom.
  document.addEventListener('keydown', (event) => {
    const inReading = readingPane.contains(event.target) && !event.target.closest('a, button, summary');
    if (event.target !== document.body && !inReading) return;
    if (event.ctrlKey || event.altKey || event.metaKey || event.isComposing) return;
    const printable = [...event.key].length === 1 && event.key !== ' ';
    if (!session || !(printable || event.key === 'Enter')) return;
    event.preventDefault();
    terminal.focus();
    terminal.textarea.scrollIntoView({ block: 'nearest' });
    terminal.input(event.key === 'Enter' ? '\r' : event.key);
  });

  // The two buttons scroll the reading without taking the focus, so a phone's keyboard stays up.
  for (const [id, up] of [['page-up', true], ['page-down', false]]) {
    const button = byId(id);
    button.addEventListener('mousedown', (event) => event.preventDefault());
    button.addEventListener('click', () => scrollReading(up));
  }

  // Above a phone's keyboard the page is only as tall as what is left of the window.
  if (window.visualViewport) {
    const followViewport = () => {
      const height = window.visualViewport.height * window.visualViewport.scale;
      document.documentElement.style.setProperty('--page-height', `${height}px`);
      if (terminalPane.contains(document.activeElement)) terminalPane.scrollIntoView({ block: 'nearest' });
    };
    window.visualViewport.addEventListener('resize', followViewport);
  }

  function joined(chunks) {
    const bytes = new Uint8Array(chunks.reduce((size, chunk) => size + chunk.length, 0));
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    return bytes;
  }

  // Keys typed for one run of the program, held until it reads them.
  class Session {
    constructor() {
      this.typed = [];
      this.reader = null;
      this.news = null;
      this.over = false;
      // What the program said on its standard error, for the page to say if it ends in a fault.
      this.complaints = [];
    }

    hold(bytes) {
      if (this.over) return;
      this.typed.push(bytes);
      if (this.reader) this.answer(this.take());
    }

    answer(value) {
      const reader = this.reader;
      this.reader = null;
      reader(value);
    }

    take() {
      const bytes = joined(this.typed);
      this.typed = [];
      return bytes;
    }

    read() {
      return new Promise((resolve) => {
        if (this.news) resolve(this.news);
        else if (this.typed.length) resolve(this.take());
        else this.reader = resolve;
        this.news = null;
      });
    }

    // A read waiting for keys ends without them when the terminal's columns change, so that the
    // line being typed is drawn again at once, and when a document comes that the program was to
    // show; that news waits for the next read.
    tell(news) {
      if (this.over) return;
      if (this.reader) this.answer(news);
      else if (news === 'document') this.news = news;
    }

    columnsChanged() { this.tell('columns'); }

    documentCame() { this.tell('document'); }
  }

  // The seven documents, fetched once as the page opens, so that a topic opens with the network
  // gone; a fetch that failed is tried again when asked. The program reads their text from here
  // and makes the reading's HTML itself, as its terminal layout reads them.
  const documentNames = (document.querySelector('meta[name="zelvane-documents"]')?.content || '')
    .split(/\s+/).filter((name) => name);
  const fetched = new Map();
  const fetching = new Map();

  function fetchDocument(name) {
    if (!fetching.has(name)) {
      const text = fetch('lessons/' + encodeURIComponent(name))
        .then((response) => {
          if (!response.ok) throw new Error(`${response.status} ${response.statusText}`.trim());
          return response.text();
        })
        .then((body) => fetched.set(name, body))
        .finally(() => fetching.delete(name));
      fetching.set(name, text);
    }
    return fetching.get(name);
  }

  // Once the program has drawn its first words, so as not to slow them: the documents are
  // fetched, and the site is kept for offline use (where a worker may run).
  let settled = false;
  function settleIn() {
    if (settled) return;
    settled = true;
    for (const name of documentNames) fetchDocument(name).catch(() => {});
    if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js').catch(() => {});
  }

  // A document fetched after another was asked for is not shown.
  let documentShown = 0;
  // Links stay above the document that follows them, as topic 1 opens its video and then its
  // reading; the next reading after that starts clean.
  let linksLead = false;
  // The document the reading waits for, whose topic was already said.
  let awaited = null;

  function startReading(title) {
    awaited = null;
    readingTitle.textContent = title;
    readingText.replaceChildren();
    readingPane.scrollTop = 0;
    watchExercise(null);
    heard.say(`Reading: ${title}`);
  }

  function beginDocument(title) {
    ++documentShown;
    if (!linksLead) readingLinks.replaceChildren();
    linksLead = false;
    startReading(title);
  }

  function note(text, className) {
    const paragraph = document.createElement('p');
    if (className) paragraph.className = className;
    paragraph.textContent = text;
    return paragraph;
  }

  // The In Zelvane section, where the topic's exercise is told, is a link away at the top of the
  // reading, and beside the terminal while the section is out of view.
  const exerciseWatch = new IntersectionObserver((entries) => {
    for (const entry of entries) exerciseLink.hidden = entry.isIntersecting;
  }, { root: readingPane });

  function watchExercise(section) {
    exerciseWatch.disconnect();
    exerciseLink.hidden = true;
    if (!section) return;
    section.tabIndex = -1;
    exerciseWatch.observe(section);
    const link = document.createElement('a');
    link.href = '#in-zelvane';
    link.textContent = 'To the exercise';
    const top = note('', 'to-exercise');
    top.append(link);
    readingText.prepend(top);
  }

  function toExercise(event) {
    const section = readingText.querySelector('#in-zelvane');
    event.preventDefault();
    if (!section) return;
    section.scrollIntoView({ block: 'start' });
    if (exerciseLink.contains(event.target)) terminal.focus();
    else section.focus({ preventScroll: true });
  }

  // An example too wide for the pane scrolls sideways on its own, and so takes the focus, for the
  // keys to scroll it.
  function focusWideExamples() {
    for (const example of readingText.querySelectorAll('pre')) {
      if (example.scrollWidth > example.clientWidth) example.tabIndex = 0;
      else example.removeAttribute('tabindex');
    }
  }
  new ResizeObserver(focusWideExamples).observe(readingPane);

  function showDocument(name, title, heading, body) {
    if (awaited !== name) beginDocument(title);
    awaited = null;
    readingTitle.textContent = heading;
    // The program's own HTML, its text escaped there.
    readingText.innerHTML = body;
    readingPane.scrollTop = 0;
    watchExercise(readingText.querySelector('#in-zelvane'));
    focusWideExamples();
  }

  // The program is told when the document has come, and shows it then.
  function fetchForReading(name, shown) {
    readingText.replaceChildren(note(`Fetching ${name}…`));
    fetchDocument(name).then(() => {
      if (shown === documentShown && session) session.documentCame();
    }, (error) => {
      if (shown !== documentShown) return;
      const again = document.createElement('button');
      again.type = 'button';
      again.textContent = 'Try again';
      again.addEventListener('click', () => fetchForReading(name, shown));
      readingText.replaceChildren(note(`${name} could not be fetched (${error.message}).`, 'fault'), again);
    });
  }

  function awaitDocument(name, title) {
    beginDocument(title);
    awaited = name;
    fetchForReading(name, documentShown);
  }

  function openAddress(address) {
    if (!linksLead) {
      ++documentShown;
      readingLinks.replaceChildren();
      startReading('To watch');
    }
    linksLead = true;
    const tab = window.open(address, '_blank');
    if (tab) tab.opener = null;
    const line = document.createElement('p');
    const link = document.createElement('a');
    link.href = address;
    link.target = '_blank';
    link.rel = 'noopener';
    link.textContent = address;
    line.append(tab ? 'Opened in a new tab: ' : 'Open this in a new tab: ', link);
    readingLinks.append(line);
  }

  // `again`: whether starting again can help.
  function say(text, fault, again) {
    statusText.textContent = text;
    statusBar.classList.toggle('fault', fault);
    statusBar.hidden = false;
    restartButton.hidden = !again;
    if (again) restartButton.focus();
  }

  function end(run, text, fault, again = true) {
    if (run.over) return;
    run.over = true;
    if (session === run) session = null;
    byId('loading').hidden = true;
    say(text, fault, again);
  }

  function faulted(run, what) {
    end(run, `The tutorial stopped because of a fault in the program: ${what}`, true);
  }

  // Each run starts as the page first was: an empty terminal, log and reading.
  function clearPage() {
    statusBar.hidden = true;
    if (terminal.element) terminal.reset();
    heard.clear();
    readingTitle.textContent = 'Reading';
    readingLinks.replaceChildren();
    readingText.innerHTML = firstReading;
    watchExercise(null);
    ++documentShown;
    linksLead = false;
    awaited = null;
  }

  function start() {
    clearPage();
    const run = new Session();
    session = run;
    const page = {
      write: (bytes, heardToo = true) => {
        byId('loading').hidden = true;
        terminal.write(bytes.slice(), settleIn);
        if (heardToo) heard.output(bytes);
      },
      say: (text) => heard.say(text),
      read: () => run.read(),
      discardTypedAhead: () => { run.typed = []; },
      columns: () => terminal.cols,
      documentText: (name) => fetched.get(name) ?? null,
      showDocument,
      awaitDocument,
      openAddress,
    };
    terminal.focus();
    if (window.location.protocol === 'file:') {
      end(run, 'Opened as a file, this page cannot load its program: serve its folder over HTTP.', true, false);
      return;
    }
    if (typeof createZelvane !== 'function') {
      end(run, 'The program could not be loaded (zelvane.js is missing or broken).', true, false);
      return;
    }
    const fault = (what) => faulted(run, what);
    createZelvane({
      zelvanePage: page,
      // The program compiled once, as the page opened (compile-early.js), for every run.
      instantiateWasm: (imports, receive) => {
        window.zelvaneProgram
          .then((program) => WebAssembly.instantiate(program, imports).then((instance) => receive(instance, program)))
          .catch(fault);
        return {};
      },
      print: (text) => console.log(text),
      printErr: (text) => {
        console.warn(text);
        run.complaints.push(text);
      },
      onExit: (status) => {
        if (status === 0) end(run, 'The tutorial has ended.', false);
        else end(run, [`The tutorial has ended with status ${status}.`, ...run.complaints.slice(-3)].join(' '), true);
      },
      onAbort: fault,
    }).catch(fault);
  }

  // A fault of the program that reaches neither onAbort nor the module's promise, such as an
  // exception thrown after a read resumed it, ends up here.
  const faultEvent = (error) => {
    if (session) faulted(session, error);
  };
  // An error event without an error thrown is the browser's own notice, not the program's fault.
  window.addEventListener('error', (event) => {
    if (event.error !== null && event.error !== undefined) faultEvent(event.error);
  });
  window.addEventListener('unhandledrejection', (event) => faultEvent(event.reason));
  restartButton.addEventListener('click', start);
  document.addEventListener('click', (event) => {
    if (event.target.closest('a[href="#in-zelvane"]')) toExercise(event);
  });
  exerciseLink.addEventListener('mousedown', (event) => event.preventDefault());
  // Where the window has room, the keys are listed at once; else they fold away.
  byId('keys').open = window.matchMedia('(min-width: 50rem) and (min-height: 56rem)').matches;
  // For the page's tests, and for a look from the browser's console.
  window.zelvane = { terminal };
  // The program's WebAssembly compiles while the terminal is first laid out; it runs only once
  // compiled, in a later task, and so finds the terminal open and fitted.
  start();
  openTerminal();
})();
