// Run as a program (node zelvane.js), the module makes itself, with node's standard streams;
// loaded by a page, it waits for the page to make it. The .wasm beside it is read here: node's
// own fetch (on by default from node 18) cannot load a path.
if (typeof module === 'object' && typeof require === 'function' && require.main === module) {
  createZelvane({ wasmBinary: require('fs').readFileSync(require('path').join(__dirname, 'zelvane.wasm')) });
}
