// The page around the tutorial: an xterm.js terminal for the program's console, the reading pane
// for its documents and links, and a new instance of the program for every run.
(function () {
  'use strict';

  const encoder = new TextEncoder();
  const readingPane = document.getElementById('reading');
  const readingTitle = document.getElementById('reading-title');
  const readingLinks = document.getElementById('reading-links');
  const readingText = document.getElementById('reading-text');
  const statusBar = document.getElementById('status');
  const statusText = document.getElementById('status-text');
  const restartButton = document.getElementById('restart');

  const terminal = new Terminal({
    convertEol: true,
    cursorBlink: true,
    fontFamily: 'ui-monospace, "DejaVu Sans Mono", monospace',
    fontSize: 15,
    scrollback: 5000,
    theme: { background: '#000000', foreground: '#e8f5e9', cursor: '#8bc34a' },
  });
  const fitAddon = new FitAddon.FitAddon();
  terminal.loadAddon(fitAddon);

  function openTerminal() {
    terminal.open(document.getElementById('terminal'));
    fitAddon.fit();
    // Fitted in the next frame: fitting inside the observer would resize what it observes in the
    // same frame, which the browser reports as an error.
    new ResizeObserver(() => requestAnimationFrame(() => fitAddon.fit())).observe(document.getElementById('terminal-pane'));
    terminal.focus();
  }

  // The run now going on; keys belong to it alone.
  let session = null;

  // Page Up and Page Down scroll the reading and Ctrl-C copies: the keys stay with the page, so
  // the terminal keeps the focus and the program never sees them.
  terminal.attachCustomKeyEventHandler((event) => {
    const plain = !event.ctrlKey && !event.altKey && !event.metaKey && !event.shiftKey;
    if (plain && (event.key === 'PageUp' || event.key === 'PageDown')) {
      if (event.type === 'keydown') {
        const step = Math.max(readingPane.clientHeight - 40, 40);
        readingPane.scrollBy(0, event.key === 'PageUp' ? -step : step);
      }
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
      this.over = false;
      // What the program said on its standard error, for the page to say if it ends in a fault.
      this.complaints = [];
    }

    hold(bytes) {
      if (this.over) return;
      this.typed.push(bytes);
      if (this.reader) {
        const reader = this.reader;
        this.reader = null;
        reader(this.take());
      }
    }

    take() {
      const bytes = joined(this.typed);
      this.typed = [];
      return bytes;
    }

    read() {
      return new Promise((resolve) => {
        if (this.typed.length) resolve(this.take());
        else this.reader = resolve;
      });
    }
  }

  // A document fetched after another was asked for is not shown.
  let documentShown = 0;
  // Links stay above the document that follows them, as topic 1 opens its video and then its
  // reading; the next reading after that starts clean.
  let linksLead = false;

  function startReading(title) {
    readingTitle.textContent = title;
    readingText.textContent = '';
    readingText.classList.remove('fault');
    readingPane.scrollTop = 0;
  }

  function showDocument(name, title) {
    const shown = ++documentShown;
    if (!linksLead) readingLinks.replaceChildren();
    linksLead = false;
    startReading(title);
    fetch('lessons/' + encodeURIComponent(name))
      .then((response) => {
        if (!response.ok) throw new Error(`${response.status} ${response.statusText}`.trim());
        return response.text();
      })
      .then((text) => {
        if (shown !== documentShown) return;
        readingText.textContent = text;
        readingPane.scrollTop = 0;
      })
      .catch((error) => {
        if (shown !== documentShown) return;
        readingText.classList.add('fault');
        readingText.textContent = `${name} could not be fetched (${error.message}).`;
      });
  }

  function openAddress(address) {
    if (!linksLead) {
      readingLinks.replaceChildren();
      ++documentShown;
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
    say(text, fault, again);
  }

  function faulted(run, what) {
    end(run, `The tutorial stopped because of a fault in the program: ${what}`, true);
  }

  function start() {
    statusBar.hidden = true;
    if (terminal.element) terminal.reset();
    const run = new Session();
    session = run;
    const page = {
      write: (bytes) => terminal.write(bytes.slice()),
      read: () => run.read(),
      discardTypedAhead: () => { run.typed = []; },
      columns: () => terminal.cols,
      showDocument,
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
  // For the page's tests, and for a look from the browser's console.
  window.zelvane = { terminal };
  // The program's WebAssembly compiles while the terminal is first laid out; it runs only once
  // compiled, in a later task, and so finds the terminal open and fitted.
  start();
  openTerminal();
})();
