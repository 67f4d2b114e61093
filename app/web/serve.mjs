// The static server for the built site, on the loopback address only, serving it as a real host
// would: compressed (a precompressed .br/.gz beside the file, else compressed on the way out),
// ETag and Last-Modified with 304s, hashed file names cached for a year, everything else
// revalidated, with the headers the site's own `_headers` file adds. It never serves anything
// outside the site, symlinks included, and no bad request, unreadable file or aborted download
// can stop it.
// Usage: node serve.mjs SITE_DIR [PORT]   (port 0 or none: any free port)
// Prints "Serving SITE_DIR at http://127.0.0.1:PORT/" once it listens.
import { createServer } from 'node:http';
import { constants as fsConstants, realpathSync, statSync } from 'node:fs';
import { open, realpath, stat } from 'node:fs/promises';
import { basename, extname, join, resolve, sep } from 'node:path';
import { pipeline } from 'node:stream';
import { constants as zlibConstants, createBrotliCompress, createGzip } from 'node:zlib';

const NAME = 'serve.mjs';
const USAGE = `usage: node ${NAME} SITE_DIR [PORT]`;

// One line on stderr and out: a person reads this, not a stack trace.
function fail(message, code = 1) {
  process.stderr.write(`${NAME}: ${message}\n`);
  process.exit(code);
}

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.woff2': 'font/woff2',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.txt': 'text/plain; charset=utf-8',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.ico': 'image/x-icon',
};
// Worth compressing; images and fonts are compressed already.
const COMPRESSIBLE = new Set(['.html', '.js', '.mjs', '.css', '.wasm', '.json', '.webmanifest', '.txt', '.svg', '.ico']);
// A content hash in the name (numblaze.1a2b3c4d.wasm): those bytes never change under that name.
const HASHED = /\.[0-9a-f]{8,}\.[a-z0-9]+$/;
const LONG_CACHE = 'public, max-age=31536000, immutable';

function parseArgs(argv) {
  if (argv.length < 1 || argv.length > 2 || argv[0].startsWith('-')) fail(USAGE, 2);
  const portText = argv[1] ?? '0';
  if (!/^\d{1,5}$/.test(portText) || Number(portText) > 65535) {
    fail(`PORT must be a number from 0 to 65535, not "${portText}"`, 2);
  }
  let root;
  try {
    root = realpathSync(resolve(argv[0]));
  } catch {
    fail(`the site folder ${argv[0]} does not exist (build it first: scripts/web.sh --build-only)`);
  }
  if (!statSync(root).isDirectory()) fail(`the site folder ${argv[0]} is not a folder`);
  return { root, port: Number(portText) };
}

// The encodings the request accepts, by the q-values it gives (q=0 refuses).
function accepted(header) {
  const out = new Set();
  for (const part of String(header || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (name && !(q && Number(q.slice(2)) === 0)) out.add(name);
  }
  return out;
}

function etagOf(st, encoding) {
  return `"${st.size.toString(36)}-${Math.floor(st.mtimeMs).toString(36)}${encoding ? '-' + encoding : ''}"`;
}

// If-None-Match names the file's bytes in any encoding (a browser may have either cached).
function notModified(req, st) {
  const inm = req.headers['if-none-match'];
  if (inm !== undefined) {
    const base = etagOf(st, '').slice(0, -1);
    return inm.split(',').some((t) => {
      const tag = t.trim().replace(/^W\//, '');
      return tag === '*' || tag === base + '"' || tag.startsWith(base + '-');
    });
  }
  const ims = Date.parse(req.headers['if-modified-since'] || '');
  return Number.isFinite(ims) && Math.floor(st.mtimeMs / 1000) * 1000 <= ims;
}

function plain(res, status, text, extra = {}) {
  if (res.headersSent) {
    res.destroy();
    return;
  }
  res.writeHead(status, { 'content-type': 'text/plain; charset=utf-8', 'content-length': Buffer.byteLength(text),
    'x-content-type-options': 'nosniff', ...extra });
  res.end(text);
}

// Why a path cannot be served, as a status a browser understands.
function statusFor(err) {
  // ENXIO: a socket, which is no file either.
  if (['ENOENT', 'ENOTDIR', 'ELOOP', 'ENAMETOOLONG', 'ENXIO'].includes(err?.code)) return [404, 'not found\n'];
  if (['EACCES', 'EPERM'].includes(err?.code)) return [403, 'not readable\n'];
  return [500, 'cannot read this file\n'];
}

function inside(root, path) {
  return path === root || path.startsWith(root + sep);
}

// Non-blocking, so that a FIFO in the site cannot hold a thread; it is then refused as no file.
const OPEN_FLAGS = fsConstants.O_RDONLY | fsConstants.O_NONBLOCK;

// Opens the file a path names, following symlinks only as far as they stay in the site.
// A precompressed sibling is used only when it is at least as new as the file itself.
async function openServed(root, file, encodings, ext) {
  const real = await realpath(file);
  if (!inside(root, real)) return { refused: true };
  const handle = await open(real, OPEN_FLAGS);
  const st = await handle.stat().catch(async (e) => { await handle.close(); throw e; });
  if (!st.isFile()) {
    await handle.close();
    return { directory: st.isDirectory(), missing: !st.isDirectory() };
  }
  if (COMPRESSIBLE.has(ext)) {
    for (const [encoding, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
      if (!encodings.has(encoding)) continue;
      let pre = null;
      try {
        const sibling = await realpath(real + suffix);
        if (!inside(root, sibling)) continue;
        pre = await open(sibling, OPEN_FLAGS);
        const pst = await pre.stat();
        if (pst.isFile() && pst.mtimeMs >= st.mtimeMs) {
          await handle.close();
          return { handle: pre, st, size: pst.size, encoding };
        }
      } catch { /* no usable sibling */ }
      await pre?.close().catch(() => {});
    }
  }
  return { handle, st, size: st.size, encoding: '' };
}

// The site's own headers, in the format static hosts read from a `_headers` file (Netlify,
// Cloudflare Pages): a path of the site on a line of its own, then its headers below it,
// indented, as "Name: value"; `#` starts a comment. Only exact paths. They are added to the
// server's own (type, caching, validators and encoding stay the server's); the file itself is
// never served. Read again when it changes; a line it cannot use gets one message and is left out.
const HEADERS_FILE = '_headers';
const HEADERS_MAX = 64 * 1024;
const TOKEN = /^[!#$%&'*+.^_`|~0-9A-Za-z-]+$/;

function parseHeaders(text, file) {
  const rules = new Map();
  const problems = [];
  let current = null;    // the headers of the path above
  let skipping = false;  // under a path that is left out (its message says so)
  text.split(/\r?\n/).forEach((line, i) => {
    const where = `${file} line ${i + 1}`;
    const body = line.trim();
    if (!body || body.startsWith('#')) return;
    if (!/^\s/.test(line)) {
      skipping = !body.startsWith('/') || /[*:\s]/.test(body);
      if (skipping) problems.push(`${where}: "${body}" is not a path of the site (exact paths only, no * or :name)`);
      else if (!rules.has(body)) rules.set(body, {});
      current = skipping ? null : rules.get(body);
      return;
    }
    if (skipping) return;
    const m = body.match(/^([^:]+):[ \t]*(.*)$/);
    if (!m || !TOKEN.test(m[1].trim()) || /[\0-\x08\x0a-\x1f\x7f]/.test(m[2])) {
      problems.push(`${where}: not a header ("Name: value")`);
    } else if (!current) {
      problems.push(`${where}: a header with no path above it`);
    } else {
      const name = m[1].trim().toLowerCase();
      current[name] = current[name] ? `${current[name]}, ${m[2]}` : m[2];
    }
  });
  return { rules, problems };
}

let siteHeadersSeen = { key: null, rules: new Map() };
async function siteHeaders(root) {
  const file = join(root, HEADERS_FILE);
  let st;
  try {
    st = await stat(file);
  } catch {
    return new Map();  // none: the server's headers only
  }
  const key = `${st.ino}:${st.size}:${st.mtimeMs}`;
  if (key === siteHeadersSeen.key) return siteHeadersSeen.rules;
  let parsed = { rules: new Map(), problems: [] };
  try {
    if (!inside(root, await realpath(file))) throw new Error('it lies outside the site');
    if (!st.isFile()) throw new Error('it is not a file');
    if (st.size > HEADERS_MAX) throw new Error(`it is over ${HEADERS_MAX / 1024} KB`);
    const handle = await open(file, OPEN_FLAGS);
    try {
      parsed = parseHeaders(await handle.readFile('utf8'), file);
    } finally {
      await handle.close();
    }
  } catch (e) {
    parsed.problems.push(`${file}: ${e.message}; no headers from it`);
  }
  for (const problem of parsed.problems) console.error(`${NAME}: ${problem}`);
  siteHeadersSeen = { key, rules: parsed.rules };
  return parsed.rules;
}

async function serve(root, req, res) {
  if (req.method !== 'GET' && req.method !== 'HEAD') {
    plain(res, 405, 'only GET and HEAD\n', { allow: 'GET, HEAD' });
    return;
  }
  let path;
  try {
    path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  } catch {
    plain(res, 400, 'bad address\n');
    return;
  }
  if (path.includes('\0')) {
    plain(res, 400, 'bad address\n');
    return;
  }
  const wantsIndex = path.endsWith('/');
  const file = resolve(root, '.' + (wantsIndex ? path + 'index.html' : path));
  // Nothing outside the site, whatever the request says.
  if (!inside(root, file)) {
    plain(res, 403, 'outside the site\n');
    return;
  }
  if (file === join(root, HEADERS_FILE)) {
    plain(res, 404, 'not found\n');
    return;
  }
  const ext = extname(file).toLowerCase();
  const encodings = accepted(req.headers['accept-encoding']);
  let opened;
  try {
    opened = await openServed(root, file, encodings, ext);
  } catch (err) {
    const [status, text] = statusFor(err);
    if (status === 500) console.error(`${NAME}: ${req.url}: ${err.message}`);
    plain(res, status, text);
    return;
  }
  if (opened.refused) {
    plain(res, 403, 'outside the site\n');
    return;
  }
  if (opened.directory) {
    plain(res, 301, 'moved\n', { location: encodeURI(path + '/') });
    return;
  }
  if (opened.missing) {
    plain(res, 404, 'not found\n');
    return;
  }
  const { handle, st } = opened;
  // Compressed on the way out when no sibling was made: gzip or a quick brotli.
  let encoding = opened.encoding;
  let compressor = null;
  if (!encoding && COMPRESSIBLE.has(ext) && st.size > 256) {
    if (encodings.has('br')) {
      encoding = 'br';
      compressor = createBrotliCompress({ params: { [zlibConstants.BROTLI_PARAM_QUALITY]: 5 } });
    } else if (encodings.has('gzip')) {
      encoding = 'gzip';
      compressor = createGzip({ level: 6 });
    }
  }
  const headers = {
    'content-type': TYPES[ext] || 'application/octet-stream',
    'cache-control': HASHED.test(basename(file)) ? LONG_CACHE : 'no-cache',
    etag: etagOf(st, encoding === 'br' ? 'br' : encoding === 'gzip' ? 'gz' : ''),
    'last-modified': new Date(st.mtimeMs).toUTCString(),
    'x-content-type-options': 'nosniff',
  };
  if (COMPRESSIBLE.has(ext)) headers.vary = 'Accept-Encoding';
  for (const [name, value] of Object.entries((await siteHeaders(root)).get(path) || {})) {
    if (!(name in headers)) headers[name] = value;
  }
  if (notModified(req, st)) {
    await handle.close();
    res.writeHead(304, headers).end();
    return;
  }
  if (encoding) headers['content-encoding'] = encoding;
  if (!compressor) headers['content-length'] = opened.size;
  if (req.method === 'HEAD') {
    await handle.close();
    res.writeHead(200, headers).end();
    return;
  }
  res.writeHead(200, headers);
  // pipeline closes the file whichever way the response ends: done, failed, or the client gone.
  const stages = [handle.createReadStream({ autoClose: true })];
  if (compressor) stages.push(compressor);
  stages.push(res);
  pipeline(...stages, (err) => {
    if (err && err.code !== 'ERR_STREAM_PREMATURE_CLOSE') console.error(`${NAME}: ${req.url}: ${err.message}`);
  });
}

const { root, port } = parseArgs(process.argv.slice(2));
const server = createServer((req, res) => {
  serve(root, req, res).catch((err) => {
    console.error(`${NAME}: ${req.url}: ${err.message}`);
    plain(res, 500, 'server error\n');
  });
});
server.on('clientError', (err, socket) => {
  if (socket.writable && !socket.writableEnded) socket.end('HTTP/1.1 400 Bad Request\r\nConnection: close\r\n\r\n');
  else socket.destroy();
});
server.on('error', (err) => {
  if (err.code === 'EADDRINUSE') fail(`port ${port} is in use; pick another (0 picks a free one)`);
  if (err.code === 'EACCES') fail(`no permission to listen on port ${port}; pick one above 1023`);
  fail(`cannot listen on 127.0.0.1:${port}: ${err.message}`);
});
server.listen(port, '127.0.0.1', () => {
  console.log(`Serving ${root} at http://127.0.0.1:${server.address().port}/`);
});
for (const sig of ['SIGINT', 'SIGTERM']) process.on(sig, () => process.exit(0));
