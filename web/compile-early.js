// Starts compiling the program as soon as the page has been read, so that the compiling goes on
// while the terminal's script runs; the page makes an instance of it for each run.
'use strict';
window.zelvaneProgram = WebAssembly.compileStreaming(
  fetch(document.querySelector('link[rel="preload"][as="fetch"]').href, { credentials: 'same-origin' }));
// Said by the page once it runs, not by the browser before.
window.zelvaneProgram.catch(() => {});
