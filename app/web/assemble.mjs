// Puts the browser build's site together from what the build made (the stage folder):
// - every staged file gets a content hash in its name (numblaze.1a2b3c4d5e.wasm), so a host can
//   cache it for good and a page never gets one version's script with another's module;
// - the templates (index.html, manifest.webmanifest, robots.txt, _headers, sw.js) name those
//   files through {{stage/path}} placeholders; sw.js also gets the version and the list of
//   files to keep offline, each with its SHA-256 so that the worker never keeps bytes of
//   another build;
// - {{inline stage/path}} puts a staged script into the page itself instead (the page's own
//   script: on a slow line its bytes come with the page, while the page's request for the
//   module is still on its way, and a page can never run another build's script); an inlined
//   file is not a file of the site;
// - {{data stage/module.wasm}} puts the module's data (its strings and tables) into the page, and
//   the module goes into the site without it (module_data.mjs): the page's bytes arrive while
//   the module's request is on its way;
// - the page's script is minified (terser, installed by scripts/web.sh: npm ci in app/web): its
//   names shortened and what it never uses dropped, a quarter less to download;
// - text, scripts and WebAssembly get .br and .gz copies for the server to send as they are.
// {{project-version}} is the project's version, as the desktop game names it; {{site-url}} the
// address the site is served from ("https://example.org/games/numblaze/"), or nothing: link
// previews need an absolute address for their image, which only the one who serves the site knows.
// The new site replaces the old one in one rename. Licence files keep their names.
// Usage: node assemble.mjs STAGE_DIR TEMPLATE_DIR SITE_DIR PROJECT_VERSION [--site-url=URL]
import { createHash } from 'node:crypto';
import { mkdirSync, readdirSync, readFileSync, renameSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { dirname, join, relative, sep } from 'node:path';
import { brotliCompressSync, constants as zlib, gzipSync } from 'node:zlib';

import { dataLiteral, takeData } from './module_data.mjs';

const NAME = 'assemble.mjs';
function fail(message) {
  process.stderr.write(`${NAME}: ${message}\n`);
  process.exit(1);
}

const [stage, templates, site, projectVersion, ...options] = process.argv.slice(2);
const USAGE = 'usage: node assemble.mjs STAGE_DIR TEMPLATE_DIR SITE_DIR PROJECT_VERSION [--site-url=URL]';
if (!stage || !templates || !site || !projectVersion) fail(USAGE);
let siteUrl = '';
for (const option of options) {
  const m = option.match(/^--site-url=(.*)$/s);
  if (!m) fail(`${option}: not an option (${USAGE})`);
  siteUrl = m[1];
}
// Written into attributes as it is: an http(s) address ending in a slash, nothing to escape.
if (siteUrl && !/^https?:\/\/[A-Za-z0-9.-]+(:[0-9]+)?(\/[A-Za-z0-9._~%!$()*+,;=:@-]*)*\/$/.test(siteUrl)) {
  fail(`--site-url=${siteUrl}: not an http or https address ending in "/"`);
}

// The page first (the manifest is named from it by a fixed name), the worker last: it lists
// the final bytes of everything else.
const PAGES = ['manifest.webmanifest', 'index.html', 'robots.txt', '_headers'];
const WORKER = 'sw.js';
const COMPRESS = /\.(html|js|wasm|webmanifest|json|txt|svg)$/;
// Kept offline: everything but the licences, robots.txt and the host's _headers.
const OFFLINE = (path) => !/LICENSE|robots\.txt$|^_headers$/.test(path);

function filesUnder(dir) {
  const out = [];
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) out.push(...filesUnder(path));
    else if (entry.isFile()) out.push(path);
  }
  return out;
}

const sha256 = (bytes) => createHash('sha256').update(bytes);
const posix = (path) => path.split(sep).join('/');

let staged;
try {
  staged = filesUnder(stage).map((path) => posix(relative(stage, path))).sort();
} catch (e) {
  fail(`cannot read the stage folder ${stage}: ${e.message}`);
}
if (!staged.length) fail(`the stage folder ${stage} is empty`);

let terser;
try {
  terser = await import('terser');
} catch (e) {
  fail(`terser is not installed (${e.code || e.message}): run "npm ci" in ${dirname(new URL(import.meta.url).pathname)} ` +
       '(scripts/web.sh does)');
}
// The emscripten runtime and the page's code are one script; the page defines `Module` before
// it, so that name stays.
async function minified(path, bytes) {
  try {
    const out = await terser.minify(bytes.toString('utf8'), {
      toplevel: true,
      compress: { passes: 2 },
      mangle: { reserved: ['Module'] },
    });
    return Buffer.from(out.code);
  } catch (e) {
    return fail(`cannot minify ${path}: ${e.message}`);
  }
}

// name.ext -> name.<hash>.ext
const output = new Map();      // site path -> bytes
const names = new Map();       // stage path -> site path
const moduleData = new Map();  // stage path of a module -> its data, which a page must bring
for (const path of staged) {
  let bytes = readFileSync(join(stage, path));
  if (path.endsWith('.js')) bytes = await minified(path, bytes);
  if (path.endsWith('.wasm')) {
    let taken;
    try {
      taken = takeData(bytes);
    } catch (e) {
      fail(`${join(stage, path)}: ${e.message}`);
    }
    bytes = taken.module;
    moduleData.set(path, taken.data);
  }
  let named = path;
  if (!/LICENSE/.test(path)) {
    const hash = sha256(bytes).digest('hex').slice(0, 10);
    named = path.replace(/(\.[^./]+)?$/, (ext) => `.${hash}${ext}`);
  }
  names.set(path, named);
  output.set(named, bytes);
}

const inlined = new Set();  // stage paths put into a page
const dataPlaced = new Set();  // modules whose data a page brings
function fill(template, file, extra = {}) {
  extra = { 'project-version': projectVersion, 'site-url': siteUrl, ...extra };
  return template.replace(/\{\{([^{}]+)\}\}/g, (whole, key) => {
    if (key in extra) return extra[key];
    const data = key.match(/^data (.+)$/);
    if (data) {
      if (!moduleData.has(data[1])) fail(`${file}: ${whole} names no module of the build (staged: ${staged.join(', ')})`);
      dataPlaced.add(data[1]);
      return dataLiteral(moduleData.get(data[1]));
    }
    const inline = key.match(/^inline (.+)$/);
    const path = inline ? inline[1] : key;
    if (!names.has(path)) fail(`${file}: ${whole} names no file of the build (staged: ${staged.join(', ')})`);
    if (!inline) return names.get(path);
    if (!path.endsWith('.js')) fail(`${file}: ${whole}: only scripts are put into a page`);
    inlined.add(path);
    const text = output.get(names.get(path)).toString('utf8');
    if (text.includes('<!--')) fail(`${file}: ${whole}: the script has "<!--", which a page would not read as script`);
    // In a page, "</script" would end the script element; in a script it only ever occurs in a
    // string or a comment, where "<\/script" means the same.
    return text.replace(/<\/(script)/gi, '<\\/$1');
  });
}

function readTemplate(name) {
  try {
    return readFileSync(join(templates, name), 'utf8');
  } catch (e) {
    return fail(`cannot read the template ${join(templates, name)}: ${e.message}`);
  }
}

for (const name of PAGES) output.set(name, Buffer.from(fill(readTemplate(name), name)));
for (const path of inlined) output.delete(names.get(path));
for (const [path, data] of moduleData) {
  if (data && !dataPlaced.has(path)) fail(`no page has {{data ${path}}}: the module would start without its data`);
}

const offline = [...output.keys()].filter(OFFLINE).sort();
const version = sha256(offline.map((p) => p + ':' + sha256(output.get(p)).digest('hex')).join('\n'))
  .digest('hex').slice(0, 12);
const precache = offline.map((p) => [p, 'sha256-' + sha256(output.get(p)).digest('base64')]);
output.set(WORKER, Buffer.from(fill(readTemplate(WORKER), WORKER, {
  version,
  precache: JSON.stringify(precache, null, 1).replace(/\n\s*/g, ' '),
})));

// Written beside the old site, then swapped in.
const next = site + '.next';
rmSync(next, { recursive: true, force: true });
for (const [path, bytes] of output) {
  const to = join(next, path);
  mkdirSync(dirname(to), { recursive: true });
  writeFileSync(to, bytes);
  if (COMPRESS.test(path) && bytes.length > 256) {
    writeFileSync(to + '.br', brotliCompressSync(bytes, {
      params: { [zlib.BROTLI_PARAM_QUALITY]: 11, [zlib.BROTLI_PARAM_SIZE_HINT]: bytes.length },
    }));
    writeFileSync(to + '.gz', gzipSync(bytes, { level: 9 }));
  }
}
const old = site + '.old';
rmSync(old, { recursive: true, force: true });
try {
  if (statSync(site, { throwIfNoEntry: false })) renameSync(site, old);
  renameSync(next, site);
} catch (e) {
  fail(`cannot put the new site in place at ${site}: ${e.message}`);
}
rmSync(old, { recursive: true, force: true });
console.log(`site ${site}: version ${version}, ${output.size} files, ${precache.length} kept offline`);
