// Makes the site, one folder of static files, from the page's sources, the terminal's package,
// the program and the documents. The program's, the terminal's and the page's own scripts and
// styles get names made from a hash of their content, written into index.html, so that a
// browser never pairs a new file with an old one it kept; index.html, the service worker and
// the documents keep their names.
// Usage: node make_site.cjs SITE_FOLDER key=value... where the keys are:
//   web (the page's sources), xterm (node_modules/@xterm), program (zelvane.js, with its .wasm
//   beside it), licence (Zelvane's), unicode (the Unicode data's licence), icon (the SVG), runtime (files of the
//   compiled runtime's licences, joined by ';') and documents (the documents' files, joined by ';').
'use strict';

const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');

const site = path.resolve(process.argv[2]);
const given = Object.fromEntries(process.argv.slice(3).map((argument) => {
  const at = argument.indexOf('=');
  return [argument.slice(0, at), argument.slice(at + 1)];
}));
const list = (value) => (value ? value.split(';').filter((item) => item) : []);

const read = (file) => fs.readFileSync(file);
// A script without its closing sourceMappingURL comment, whose map the site does not ship.
const withoutSourceMap = (file) => read(file).toString('utf8').replace(/\n\/\/# sourceMappingURL=[^\n]*\n?$/, '\n');
const hash = (content) => crypto.createHash('sha256').update(content).digest('hex').slice(0, 16);

const programFolder = path.dirname(given.program);
// Each file named by its content, by the name the page's sources give it.
const hashedSources = {
  'xterm/xterm.js': withoutSourceMap(path.join(given.xterm, 'xterm/lib/xterm.js')),
  'xterm/xterm.css': read(path.join(given.xterm, 'xterm/css/xterm.css')),
  'xterm/addon-fit.js': withoutSourceMap(path.join(given.xterm, 'addon-fit/lib/addon-fit.js')),
  'unicode-widths.js': read(path.join(given.web, 'unicode-widths.js')),
  'compile-early.js': read(path.join(given.web, 'compile-early.js')),
  'zelvane.js': read(given.program),
  'zelvane.wasm': read(path.join(programFolder, 'zelvane.wasm')),
  'zelvane-page.js': read(path.join(given.web, 'zelvane-page.js')),
  'style.css': read(path.join(given.web, 'style.css')),
};

const escapeHtml = (text) => text.replace(/[&<>"]/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' })[c]);

function licencesPage() {
  const sections = [
    ['Zelvane', [given.licence]],
    ['The Unicode Character Database, from which the character tables are made', [given.unicode]],
    ['xterm.js, the terminal', [path.join(given.xterm, 'xterm/LICENSE')]],
    ['xterm.js\'s fit addon', [path.join(given.xterm, 'addon-fit/LICENSE')]],
    ['The runtime compiled into zelvane.wasm and zelvane.js (emscripten, its C and C++ libraries)', list(given.runtime)],
  ];
  const body = sections.map(([title, files]) => `<section>\n<h2>${escapeHtml(title)}</h2>\n` +
    files.map((file) => `<pre>${escapeHtml(read(file).toString('utf8'))}</pre>\n`).join('') + '</section>\n').join('');
  // A page without scripts, under a policy that allows none.
  const policy = "default-src 'none'; style-src 'self'; img-src 'self'; base-uri 'none'; form-action 'none'";
  const head = [['meta', 'charset="utf-8"'], ['meta', `http-equiv="Content-Security-Policy" content="${policy}"`],
    ['meta', 'name="viewport" content="width=device-width, initial-scale=1"'], ['meta', 'name="color-scheme" content="dark"'],
    ['link', 'rel="icon" href="zelvane.svg" type="image/svg+xml"'], ['link', 'rel="stylesheet" href="@style.css@"']]
    .map(([element, attributes]) => `<${element} ${attributes}>`).join('\n');
  return `<!DOCTYPE html>
<html lang="en">
<head>
${head}
<title>Zelvane: licences</title>
</head>
<body class="licences">
<main>
<h1>Licences</h1>
<p>The page is made of Zelvane and of the parts below, each under its own licence.
<a href="./">Back to the tutorial</a></p>
${body}</main>
</body>
</html>
`;
}

function write(relative, content) {
  const file = path.join(site, relative);
  fs.mkdirSync(path.dirname(file), { recursive: true });
  fs.writeFileSync(file, content);
}

// Replaces each source name in `text`, as an attribute's quoted value, with its hashed name.
function withHashedNames(text, names) {
  let result = text;
  for (const [source, hashed] of Object.entries(names)) {
    result = result.split(`"${source}"`).join(`"${hashed}"`).split(`"@${source}@"`).join(`"${hashed}"`);
  }
  return result;
}

function main() {
  fs.rmSync(site, { recursive: true, force: true });
  const names = {};
  for (const [source, content] of Object.entries(hashedSources)) {
    const extension = path.extname(source);
    names[source] = `${source.slice(0, -extension.length)}.${hash(content)}${extension}`;
    write(names[source], content);
  }
  const documents = list(given.documents);
  for (const file of documents) write(path.join('lessons', path.basename(file)), read(file));
  const index = withHashedNames(read(path.join(given.web, 'index.html')).toString('utf8'), names)
    .replace('<meta name="zelvane-documents" content="">',
      `<meta name="zelvane-documents" content="${documents.map((file) => path.basename(file)).join(' ')}">`);
  write('index.html', index);
  write('licences.html', withHashedNames(licencesPage(), names));
  write('manifest.webmanifest', read(path.join(given.web, 'manifest.webmanifest')));
  write('zelvane.svg', read(given.icon));
  const other = ['./', 'index.html', 'licences.html', 'manifest.webmanifest', 'zelvane.svg',
    ...documents.map((file) => `lessons/${path.basename(file)}`)];
  const content = hash([...Object.values(names), ...other.map((file) => (file === './' ? '' : read(path.join(site, file))))]
    .join('\0'));
  write('sw.js', read(path.join(given.web, 'sw.js')).toString('utf8')
    .replace('@CONTENT@', content)
    .replace('@HASHED@', JSON.stringify(Object.values(names)))
    .replace('@OTHER@', JSON.stringify(other)));
}

main();
