// The site's server (app/web/serve.mjs) as a real process on real loopback sockets: what it
// serves and refuses, compression and revalidation, bad files and aborted downloads, and how it
// starts and refuses to start. Run by scripts/test-web.sh (node --test, no packages needed).
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn, spawnSync } from 'node:child_process';
import {
  chmodSync, mkdirSync, mkdtempSync, readdirSync, readlinkSync, rmSync, symlinkSync, utimesSync, writeFileSync,
} from 'node:fs';
import { request } from 'node:http';
import { connect, createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, brotliDecompressSync, gunzipSync, gzipSync } from 'node:zlib';

const repo = join(dirname(fileURLToPath(import.meta.url)), '..', '..', '..');
const SERVER = join(repo, 'app', 'web', 'serve.mjs');
const isRoot = process.getuid() === 0;

// A site of its own in a temporary folder the unprivileged user can read too.
function makeSite() {
  const top = mkdtempSync(join(tmpdir(), 'nb-serve-'));
  chmodSync(top, 0o755);
  const site = join(top, 'site');
  mkdirSync(join(site, 'fonts'), { recursive: true });
  mkdirSync(join(top, 'outside'));
  const files = {
    'index.html': '<!doctype html><title>t</title>' + '<p>hello</p>'.repeat(100),
    'app.0123abcd.js': 'console.log("versioned");'.repeat(50),
    'sw.js': 'self.addEventListener("fetch", () => {});'.repeat(20),
    'fonts/a.woff2': 'wOF2-not-really',
    'tiny.txt': 'hi',
    'secret-inside.txt': 'inside the site',
  };
  for (const [name, body] of Object.entries(files)) writeFileSync(join(site, name), body);
  writeFileSync(join(top, 'outside', 'secret.txt'), 'SECRET-OUTSIDE');
  writeFileSync(join(top, 'secret.txt'), 'SECRET-OUTSIDE');
  return { top, site, files };
}

// Starts the server; resolves once it prints its address. `asUser` runs it unprivileged.
function startServer(args, { asUser = false, env = {} } = {}) {
  let cmd = process.execPath;
  let argv = [SERVER, ...args];
  if (asUser && isRoot) {
    argv = ['--reuid=65534', '--regid=65534', '--clear-groups', process.execPath, ...argv];
    cmd = 'setpriv';
  }
  const proc = spawn(cmd, argv, { stdio: ['ignore', 'pipe', 'pipe'], env: { ...process.env, ...env } });
  let out = '';
  let err = '';
  proc.stderr.on('data', (d) => { err += d; });
  return new Promise((resolveStart, rejectStart) => {
    proc.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/http:\/\/127\.0\.0\.1:(\d+)\//);
      if (m) resolveStart({ proc, port: Number(m[1]), stderr: () => err, pid: () => serverPid(proc, asUser) });
    });
    proc.on('exit', (code) => rejectStart(new Error(`server exited ${code}: ${err}`)));
  });
}

// The node process itself (setpriv execs it, so it is the same pid).
function serverPid(proc) { return proc.pid; }

function stopServer(s) {
  if (s && s.proc.exitCode === null) s.proc.kill('SIGTERM');
}

// One GET (or other) on a real socket; the body as sent, never decoded by the client.
function get(port, path, { method = 'GET', headers = {} } = {}) {
  return new Promise((ok, fail) => {
    const req = request({ host: '127.0.0.1', port, path, method, headers, agent: false }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => ok({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
      res.on('error', fail);
    });
    req.on('error', fail);
    req.end();
  });
}

function decoded(r) {
  const enc = r.headers['content-encoding'];
  if (enc === 'br') return brotliDecompressSync(r.body).toString();
  if (enc === 'gzip') return gunzipSync(r.body).toString();
  return r.body.toString();
}

describe('serving the site', () => {
  let site, server;
  before(async () => {
    site = makeSite();
    symlinkSync(join(site.site, 'secret-inside.txt'), join(site.site, 'link-inside.txt'));
    symlinkSync(join(site.top, 'secret.txt'), join(site.site, 'link-out.txt'));
    symlinkSync(join(site.top, 'outside'), join(site.site, 'dir-out'));
    symlinkSync('../secret.txt', join(site.site, 'relative-out.txt'));
    symlinkSync('loop-b', join(site.site, 'loop-a'));
    symlinkSync('loop-a', join(site.site, 'loop-b'));
    server = await startServer([site.site, '0']);
  });
  after(() => { stopServer(server); rmSync(site.top, { recursive: true, force: true }); });

  test('what is served and what is refused, with its type and caching', async () => {
    const cases = [
      // path, method, status, content type, cache-control
      ['/', 'GET', 200, 'text/html; charset=utf-8', 'no-cache'],
      ['/index.html', 'HEAD', 200, 'text/html; charset=utf-8', 'no-cache'],
      ['/app.0123abcd.js', 'GET', 200, 'text/javascript; charset=utf-8', 'public, max-age=31536000, immutable'],
      ['/sw.js', 'GET', 200, 'text/javascript; charset=utf-8', 'no-cache'],
      ['/fonts/a.woff2', 'GET', 200, 'font/woff2', 'no-cache'],
      ['/link-inside.txt', 'GET', 200, 'text/plain; charset=utf-8', 'no-cache'],
      ['/nothing-here.js', 'GET', 404],
      ['/index.html', 'POST', 405],
      // Dot segments are resolved within the address first: these ask for /secret.txt in the site.
      ['/../secret.txt', 'GET', 404],
      ['/%2e%2e/secret.txt', 'GET', 404],
      ['/fonts/..%2f..%2fsecret.txt', 'GET', 403],
      ['/link-out.txt', 'GET', 403],
      ['/relative-out.txt', 'GET', 403],
      ['/dir-out/secret.txt', 'GET', 403],
      ['/loop-a', 'GET', 404],
      ['/%E0%A4%A', 'GET', 400],
      ['/index.html%00.txt', 'GET', 400],
      ['/fonts', 'GET', 301],
    ];
    for (const [path, method, status, type, cache] of cases) {
      const r = await get(server.port, path, { method });
      assert.equal(r.status, status, `${method} ${path}`);
      if (type) assert.equal(r.headers['content-type'], type, `${path} type`);
      if (cache) assert.equal(r.headers['cache-control'], cache, `${path} caching`);
      if (status !== 200) assert.doesNotMatch(r.body.toString(), /SECRET-OUTSIDE/, `${path} leaks nothing`);
    }
    assert.equal((await get(server.port, '/link-inside.txt')).body.toString(), 'inside the site');
    assert.equal((await get(server.port, '/fonts')).headers.location, '/fonts/');
  });

  test('compressed as the client accepts, and the same bytes once decoded', async () => {
    const want = site.files['index.html'];
    const cases = [
      // accept-encoding, content-encoding sent
      ['br, gzip', 'br'],
      ['gzip, deflate', 'gzip'],
      ['gzip;q=1, br;q=0', 'gzip'],
      ['identity', undefined],
      ['', undefined],
    ];
    for (const [accept, encoding] of cases) {
      const r = await get(server.port, '/index.html', { headers: { 'accept-encoding': accept } });
      assert.equal(r.status, 200);
      assert.equal(r.headers['content-encoding'], encoding, `accept-encoding "${accept}"`);
      assert.equal(r.headers.vary, 'Accept-Encoding');
      assert.equal(decoded(r), want);
      if (encoding) assert.ok(r.body.length < want.length / 4, `${encoding}: ${r.body.length} bytes`);
      else assert.equal(Number(r.headers['content-length']), want.length);
    }
    // Fonts and images are compressed already: sent as they are.
    const font = await get(server.port, '/fonts/a.woff2', { headers: { 'accept-encoding': 'br, gzip' } });
    assert.equal(font.headers['content-encoding'], undefined);
    assert.equal(font.body.toString(), site.files['fonts/a.woff2']);
  });

  test('ETag and Last-Modified revalidate to 304, and a changed file is sent again', async () => {
    const first = await get(server.port, '/sw.js', { headers: { 'accept-encoding': 'gzip' } });
    const { etag } = first.headers;
    const lastModified = first.headers['last-modified'];
    assert.match(etag, /^"[0-9a-z]+-[0-9a-z]+-gz"$/);
    const cases = [
      [{ 'if-none-match': etag }, 304],
      [{ 'if-none-match': `W/${etag}` }, 304],
      [{ 'if-none-match': etag.replace('-gz', '-br'), 'accept-encoding': 'gzip' }, 304],
      [{ 'if-none-match': '"other", ' + etag }, 304],
      [{ 'if-none-match': '"other"' }, 200],
      [{ 'if-modified-since': lastModified }, 304],
      [{ 'if-modified-since': new Date(Date.parse(lastModified) - 60000).toUTCString() }, 200],
      [{ 'if-none-match': '"other"', 'if-modified-since': lastModified }, 200],
    ];
    for (const [headers, status] of cases) {
      const r = await get(server.port, '/sw.js', { headers: { 'accept-encoding': 'gzip', ...headers } });
      assert.equal(r.status, status, JSON.stringify(headers));
      if (status === 304) {
        assert.equal(r.body.length, 0);
        assert.equal(r.headers.etag, etag);
        assert.equal(r.headers['cache-control'], 'no-cache');
      }
    }
    writeFileSync(join(site.site, 'sw.js'), 'self.addEventListener("install", () => {});'.repeat(21));
    const later = new Date(Date.now() + 5000);
    utimesSync(join(site.site, 'sw.js'), later, later);
    const changed = await get(server.port, '/sw.js', { headers: { 'accept-encoding': 'gzip', 'if-none-match': etag } });
    assert.equal(changed.status, 200);
    assert.notEqual(changed.headers.etag, etag);
    assert.match(decoded(changed), /install/);
  });

  test('a precompressed file beside the original is sent when it is not older', async () => {
    const name = 'big.0badc0de.wasm';
    const body = 'wasm-ish '.repeat(4000);
    writeFileSync(join(site.site, name), body);
    const br = brotliCompressSync(body);
    writeFileSync(join(site.site, name + '.br'), br);
    writeFileSync(join(site.site, name + '.gz'), gzipSync(body));
    const fresh = await get(server.port, '/' + name, { headers: { 'accept-encoding': 'br, gzip' } });
    assert.equal(fresh.headers['content-encoding'], 'br');
    assert.equal(Number(fresh.headers['content-length']), br.length, 'the precompressed bytes, as they are');
    assert.equal(fresh.headers['content-type'], 'application/wasm');
    assert.equal(fresh.headers['cache-control'], 'public, max-age=31536000, immutable');
    assert.equal(decoded(fresh), body);
    // The original rebuilt after its siblings: they are stale and not used.
    writeFileSync(join(site.site, name), 'rebuilt '.repeat(4000));
    const later = new Date(Date.now() + 5000);
    utimesSync(join(site.site, name), later, later);
    for (const accept of ['br', 'gzip']) {
      const r = await get(server.port, '/' + name, { headers: { 'accept-encoding': accept } });
      assert.equal(decoded(r), 'rebuilt '.repeat(4000), `${accept}: not the stale sibling`);
    }
  });
});

describe("the site's own _headers", () => {
  let site, server;
  const rules = (link) => [
    '# what a host adds',
    '/',
    `  Link: <${link}>; rel=preload; as=fetch`,
    '  X-Extra: one',
    '/index.html',
    `  Link: <${link}>; rel=preload; as=fetch`,
    '/app.0123abcd.js',
    '  Cache-Control: no-store',
    '  X-Extra: a',
    '  X-Extra: b',
    '/fonts/*',
    '  X-Pattern: not taken',
    'not-a-path',
    '  X-Nowhere: not taken',
    '/tiny.txt',
    '  this is no header',
  ].join('\n');
  before(async () => {
    site = makeSite();
    writeFileSync(join(site.site, '_headers'), rules('m.0123abcd.wasm'));
    server = await startServer([site.site, '0']);
  });
  after(() => { stopServer(server); rmSync(site.top, { recursive: true, force: true }); });

  test('are added to the server\'s own for exact paths, and the file is not served', async () => {
    const cases = [
      // path, header, value (undefined: not sent)
      ['/', 'link', '<m.0123abcd.wasm>; rel=preload; as=fetch'],
      ['/', 'x-extra', 'one'],
      ['/index.html', 'link', '<m.0123abcd.wasm>; rel=preload; as=fetch'],
      ['/index.html', 'x-extra', undefined],
      ['/app.0123abcd.js', 'cache-control', 'public, max-age=31536000, immutable'],
      ['/app.0123abcd.js', 'x-extra', 'a, b'],
      ['/fonts/a.woff2', 'x-pattern', undefined],
      ['/tiny.txt', 'link', undefined],
    ];
    for (const [path, name, value] of cases) {
      const r = await get(server.port, path);
      assert.equal(r.status, 200, path);
      assert.equal(r.headers[name], value, `${path} ${name}`);
    }
    assert.equal((await get(server.port, '/_headers')).status, 404);
    const err = server.stderr();
    assert.match(err, /_headers line 11: "\/fonts\/\*" is not a path of the site/);
    assert.match(err, /_headers line 13: "not-a-path" is not a path of the site/);
    assert.match(err, /_headers line 16: not a header/);
    assert.doesNotMatch(err, /X-Pattern|X-Nowhere/);
    assert.equal(err.match(/line 16/g).length, 1, 'each problem is said once');
  });

  test('a changed file is read again', async () => {
    writeFileSync(join(site.site, '_headers'), rules('m.4567cdef.wasm'));
    const later = new Date(Date.now() + 5000);
    utimesSync(join(site.site, '_headers'), later, later);
    assert.equal((await get(server.port, '/')).headers.link, '<m.4567cdef.wasm>; rel=preload; as=fetch');
  });
});

describe('bad files and aborted downloads', () => {
  let site, server, socketServer;
  before(async () => {
    site = makeSite();
    writeFileSync(join(site.site, 'locked.js'), 'nobody may read this');
    chmodSync(join(site.site, 'locked.js'), 0o000);
    mkdirSync(join(site.site, 'locked-dir'));
    writeFileSync(join(site.site, 'locked-dir', 'x.js'), 'x');
    chmodSync(join(site.site, 'locked-dir'), 0o000);
    execFileSync('mkfifo', [join(site.site, 'pipe.js')]);
    socketServer = createServer();
    await new Promise((ok) => socketServer.listen(join(site.site, 'socket.js'), ok));
    writeFileSync(join(site.site, 'large.bin'), Buffer.alloc(32 * 1024 * 1024, 7));
    writeFileSync(join(site.site, 'large.js'), Buffer.from('var a = Math.random();\n'.repeat(800000)));
    server = await startServer([site.site, '0'], { asUser: true });
  });
  after(() => {
    stopServer(server);
    socketServer.close();
    chmodSync(join(site.site, 'locked-dir'), 0o755);
    rmSync(site.top, { recursive: true, force: true });
  });

  test('unreadable files, unreadable folders, FIFOs and sockets get an answer and the server lives on', async () => {
    // More FIFO requests than node has threads: none may hold one.
    const cases = [['/locked.js', 403], ['/locked-dir/x.js', 403], ['/socket.js', 404],
      ...Array(6).fill(['/pipe.js', 404])];
    const answers = await Promise.all(cases.map(([path]) => get(server.port, path)));
    answers.forEach((r, i) => assert.equal(r.status, cases[i][1], cases[i][0]));
    const index = await get(server.port, '/');
    assert.equal(index.status, 200);
    assert.equal(server.proc.exitCode, null, 'still running');
    assert.doesNotMatch(server.stderr(), /\n\s+at /, 'no stack trace');
  });

  // The server's open descriptors that point at a file of the site.
  function openFilesOf(pid, name) {
    return readdirSync(`/proc/${pid}/fd`).filter((fd) => {
      try { return readlinkSync(`/proc/${pid}/fd/${fd}`).endsWith(name); } catch { return false; }
    }).length;
  }

  async function abortAfterFirstBytes(port, path, headers = {}) {
    await new Promise((ok, fail) => {
      const req = request({ host: '127.0.0.1', port, path, headers, agent: false }, (res) => {
        res.once('data', () => { req.destroy(); ok(); });
      });
      req.on('error', (e) => (e.code === 'ECONNRESET' ? ok() : fail(e)));
      req.end();
    });
  }

  test('an aborted download closes its file, compressed or not', async () => {
    const pid = server.pid();
    for (const [path, headers] of [['/large.bin', {}], ['/large.js', { 'accept-encoding': 'gzip' }],
      ['/large.js', { 'accept-encoding': 'br' }]]) {
      const name = path.slice(1);
      await Promise.all(Array.from({ length: 12 }, () => abortAfterFirstBytes(server.port, path, headers)));
      let open = openFilesOf(pid, name);
      for (let i = 0; i < 50 && open > 0; i++) {
        await new Promise((r) => setTimeout(r, 100));
        open = openFilesOf(pid, name);
      }
      assert.equal(open, 0, `${path} ${JSON.stringify(headers)}: descriptors left open`);
    }
    // And a complete download still works afterwards.
    const whole = await get(server.port, '/large.bin');
    assert.equal(whole.body.length, 32 * 1024 * 1024);
  });
});

describe('starting', () => {
  // Runs the server to its exit; what it printed.
  function run(args) {
    const r = spawnSync(process.execPath, [SERVER, ...args], { encoding: 'utf8', timeout: 10000 });
    return { code: r.status, stderr: r.stderr };
  }

  test('bad arguments, a missing site folder and a busy port each get one clear line', async () => {
    const site = makeSite();
    const busy = createServer();
    await new Promise((ok) => busy.listen(0, '127.0.0.1', ok));
    const busyPort = String(busy.address().port);
    try {
      const cases = [
        // args, exit code, what the line says
        [[], 2, /^serve\.mjs: usage: node serve\.mjs SITE_DIR \[PORT\]$/],
        [[site.site, 'abc'], 2, /^serve\.mjs: PORT must be a number from 0 to 65535, not "abc"$/],
        [[site.site, '70000'], 2, /^serve\.mjs: PORT must be a number from 0 to 65535, not "70000"$/],
        [[site.site, '-1'], 2, /^serve\.mjs: PORT must be a number/],
        [[site.site, '80', 'x'], 2, /^serve\.mjs: usage/],
        [[join(site.top, 'no-such-site')], 1, /^serve\.mjs: the site folder .*no-such-site does not exist/],
        [[join(site.site, 'tiny.txt')], 1, /^serve\.mjs: the site folder .*tiny\.txt is not a folder$/],
        [[site.site, busyPort], 1, new RegExp(`^serve\\.mjs: port ${busyPort} is in use`)],
      ];
      if (!isRoot) cases.push([[site.site, '1'], 1, /^serve\.mjs: no permission to listen on port 1/]);
      for (const [args, code, line] of cases) {
        const r = run(args);
        assert.equal(r.code, code, `${args.join(' ')}: ${r.stderr}`);
        const lines = r.stderr.split('\n').filter(Boolean);
        assert.equal(lines.length, 1, `${args.join(' ')}: one line, got ${JSON.stringify(r.stderr)}`);
        assert.match(lines[0], line);
      }
    } finally {
      busy.close();
      rmSync(site.top, { recursive: true, force: true });
    }
  });

  test('scripts/web.sh refuses --port without a number before building anything', () => {
    for (const args of [['--port'], ['--port', 'abc'], ['--port', '--build-only'], ['--nonsense']]) {
      const r = spawnSync('bash', [join(repo, 'scripts', 'web.sh'), ...args], { encoding: 'utf8', timeout: 10000 });
      assert.equal(r.status, 2, `${args.join(' ')}: ${r.stderr}`);
      assert.equal(r.stderr, 'usage: scripts/web.sh [--build-only] [--port N]\n');
      assert.equal(r.stdout, '');
    }
  });
});

describe('out of file descriptors', () => {
  // One request on a kept-alive connection, raw: the status line of the answer.
  function ask(sock, path) {
    return new Promise((ok) => {
      let buf = '';
      const on = (d) => {
        buf += d;
        if (buf.includes('\r\n\r\n')) {
          sock.off('data', on);
          ok(buf.split('\r\n')[0]);
        }
      };
      sock.on('data', on);
      sock.write(`GET ${path} HTTP/1.1\r\nHost: x\r\n\r\n`);
    });
  }

  test('a read error answers 500 and, once descriptors are free again, the file is served', async () => {
    const site = makeSite();
    // 64 descriptors in all; idle connections take the rest.
    const proc = spawn('prlimit', ['--nofile=64:64', process.execPath, SERVER, site.site, '0'],
      { stdio: ['ignore', 'pipe', 'pipe'] });
    let err = '';
    proc.stderr.on('data', (d) => { err += d; });
    const hogs = [];
    let first;
    try {
      const port = await new Promise((ok) => proc.stdout.on('data', (d) => {
        const m = String(d).match(/:(\d+)\//);
        if (m) ok(Number(m[1]));
      }));
      first = connect(port, '127.0.0.1');
      await new Promise((ok) => first.on('connect', ok));
      assert.equal(await ask(first, '/tiny.txt'), 'HTTP/1.1 200 OK');
      // More connections until the server has taken every descriptor (a busy machine may take
      // a while to accept them all).
      let status = '';
      for (let round = 0; round < 30 && !status.includes('500'); round++) {
        for (let i = 0; i < 20; i++) hogs.push(connect(port, '127.0.0.1').on('error', () => {}));
        await new Promise((ok) => setTimeout(ok, 100));
        status = await ask(first, '/tiny.txt');
      }
      assert.equal(status, 'HTTP/1.1 500 Internal Server Error');
      for (const s of hogs) s.destroy();
      await new Promise((ok) => setTimeout(ok, 300));
      assert.equal(await ask(first, '/tiny.txt'), 'HTTP/1.1 200 OK');
      assert.equal(proc.exitCode, null, 'still running');
      assert.match(err, /^serve\.mjs: \/tiny\.txt: EMFILE: too many open files/m, 'the error is said in one line');
      assert.doesNotMatch(err, /\n\s+at /, 'no stack trace');
    } finally {
      for (const s of hogs) s.destroy();
      first?.destroy();
      proc.kill('SIGTERM');
      rmSync(site.top, { recursive: true, force: true });
    }
  });
});
