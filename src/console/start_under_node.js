// Run as a program (node zelvane.js), the module makes itself, with node's standard streams;
// loaded by a page, it waits for the page to make it.
if (typeof module === 'object' && typeof require === 'function' && require.main === module) {
  createZelvane();
}
