// Shared by the browser tests: Debian's chromium through playwright-core, the page's test API
// (window.numblaze), screenshots decoded to pixels, and the report that scripts/test-web.sh prints.
import { execFileSync, spawn } from 'node:child_process';
import { appendFileSync, mkdirSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { inflateSync } from 'node:zlib';
import { chromium } from 'playwright-core';

export const URL = process.env.NUMBLAZE_URL;
if (!URL) throw new Error('NUMBLAZE_URL is not set: run the browser tests through scripts/test-web.sh');
const SHOTS = process.env.NUMBLAZE_SHOTS || join(tmpdir(), 'numblaze-shots');
mkdirSync(SHOTS, { recursive: true });

// The invitation and link the share button hands over (the page's config block).
export const INVITATION = 'Hey I am playing this awesome new game called Numblaze,do give it try and enjoy \n';
export const STORE_LINK = 'https://play.google.com/store/apps/details?id=com.numblaze.game';

function chromiumPath() {
  // Only the browser Debian installed; a browser is never downloaded.
  return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
}

function browserArgs() {
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  // The sandbox goes only for root, where chromium refuses to start with it.
  const root = process.getuid?.() === 0;
  if (root) args.push('--no-sandbox');
  return { executablePath: chromiumPath(), args, headless: true, chromiumSandbox: !root };
}

// One browser per test file. Playwright starts it on a fresh, temporary user-data-dir of its
// own and removes it afterwards; every test then gets a new context (empty storage).
export async function launch() {
  return chromium.launch(browserArgs());
}

// A browser on a profile folder of its own that lasts (installability needs one); the caller
// removes the folder.
export async function launchPersistent(dir, options = {}) {
  return chromium.launchPersistentContext(dir, { ...browserArgs(), viewport: { width: 450, height: 800 }, ...options });
}

// A page in a context of its own, on the game, once it is ready. `init` runs before the
// page's own scripts; `seed` is written to localStorage before the game starts.
export async function openGame(browser, { init, seed, context: options = {} } = {}) {
  const context = await browser.newContext({ viewport: { width: 450, height: 800 }, ...options });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.errors = errors;
  if (init) await page.addInitScript(init);
  if (seed) {
    await page.goto(URL);
    await ready(page);
    await page.evaluate((items) => {
      localStorage.clear();
      for (const [k, v] of Object.entries(items)) localStorage.setItem(k, v);
    }, seed);
    await page.reload();
  } else {
    await page.goto(URL);
  }
  await ready(page);
  page.close = ((close) => async () => { await close(); await context.close(); })(page.close.bind(page));
  return page;
}

export async function ready(page) {
  await page.waitForFunction(() => window.numblaze && window.numblaze.ready, null, { timeout: 15000 });
}

// Skips the test (with the reason) unless the build registers every scene named.
export async function needScenes(t, page, ...names) {
  const missing = [];
  for (const n of names) if (!(await page.evaluate((s) => numblaze.sceneExists(s), n))) missing.push(n);
  if (missing.length) t.skip(`scene ${missing.join(', ')} not registered in this build yet`);
  return missing.length === 0;
}

export const scene = (page) => page.evaluate(() => numblaze.scene());
export const store = (page, key) => page.evaluate((k) => numblaze.store(k), key);
export const rect = (page, name) => page.evaluate((n) => numblaze.rect(n), name);
export const text = (page, name) => page.evaluate((n) => numblaze.text(n), name);

export async function waitScene(page, name, timeout = 5000) {
  await page.waitForFunction((n) => numblaze.scene() === n, name, { timeout });
}

export async function waitStore(page, key, value, timeout = 5000) {
  await page.waitForFunction(([k, v]) => numblaze.store(k) === v, [key, value], { timeout });
}

// Taps an object where a player would: at the centre of its rectangle on the page.
export async function tap(page, name, { touch = false } = {}) {
  const r = await rect(page, name);
  if (!r) throw new Error(`no object named ${name}`);
  if (!r.active) throw new Error(`${name} is not active`);
  if (touch) await page.touchscreen.tap(r.client.cx, r.client.cy);
  else await page.mouse.click(r.client.cx, r.client.cy);
}

export async function tapRef(page, x, y) {
  const p = await page.evaluate(([a, b]) => numblaze.refToClient(a, b), [x, y]);
  await page.mouse.click(p.x, p.y);
}

// Into a mode from the menu, past its tutorial card, with the clock running.
export async function startMode(page, { play = 'onPlay', scene: name = 'Add', touch = false } = {}) {
  await waitScene(page, 'MainMenu');
  await tap(page, play, { touch });
  await waitScene(page, name);
  await page.waitForFunction(() => numblaze.rect('tutorialOkButton') !== null);
  // The card is built shown and put away in the scene's first frame when the tutorial was seen;
  // the same frame deals the question, so its answer's text says that frame has run. Deciding
  // before it would tap a card that is about to go.
  await page.waitForFunction(() => numblaze.text('RightText'));
  if ((await rect(page, 'tutorialOkButton')).active) await tap(page, 'tutorialOkButton', { touch });
  await page.waitForFunction(() => !numblaze.rect('tutorialOkButton').active);
}

// Waits until a question is on screen, faded in, and takes input; returns its scene load.
// With `previous`, waits for a later load than that (every question is a new load).
export async function question(page, previous = -1) {
  await page.waitForFunction((prev) => {
    if (numblaze.sceneLoads() <= prev) return false;
    const r = numblaze.rect('Right');
    const p = numblaze.rect('Failedpanel');
    const fade = numblaze.rect('Fadepanel');
    return r && r.active && numblaze.text('RightText') && !(p && p.active) &&
      !(fade && fade.active && fade.image && fade.image[3] > 0.01);
  }, previous, { timeout: 8000 });
  return page.evaluate(() => numblaze.sceneLoads());
}

// ---- screenshots as pixels
export async function screenshot(page, name) {
  // The canvas is a low-latency one, shown apart from the page's own frames: two animation
  // frames after the last paint it is on screen. Under a test's paused page clock no animation
  // frame comes; the compositor still runs, and a tenth of a second of real time does.
  const shown = page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))))
    .catch(() => {});
  await Promise.race([shown, new Promise((done) => setTimeout(done, 100))]);
  const png = await page.screenshot();
  writeFileSync(join(SHOTS, name + '.png'), png);
  return decodePng(png);
}

export function decodePng(buf) {
  if (buf.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG');
  let at = 8;
  let w = 0, h = 0, type = 0, depth = 0, interlace = 0;
  const idat = [];
  while (at < buf.length) {
    const len = buf.readUInt32BE(at);
    const kind = buf.toString('ascii', at + 4, at + 8);
    const data = buf.subarray(at + 8, at + 8 + len);
    if (kind === 'IHDR') {
      w = data.readUInt32BE(0); h = data.readUInt32BE(4);
      depth = data[8]; type = data[9]; interlace = data[12];
    } else if (kind === 'IDAT') idat.push(data);
    else if (kind === 'IEND') break;
    at += 12 + len;
  }
  if (depth !== 8 || (type !== 2 && type !== 6) || interlace) throw new Error('unsupported PNG');
  const bpp = type === 6 ? 4 : 3;
  const raw = inflateSync(Buffer.concat(idat));
  const stride = w * bpp;
  const out = Buffer.alloc(w * h * 4);
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < h; y++) {
    const f = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; i++) {
      const a = i >= bpp ? line[i - bpp] : 0, b = prev[i], c = i >= bpp ? prev[i - bpp] : 0;
      let p = 0;
      if (f === 1) p = a;
      else if (f === 2) p = b;
      else if (f === 3) p = (a + b) >> 1;
      else if (f === 4) {
        const pa = Math.abs(b - c), pb = Math.abs(a - c), pc = Math.abs(a + b - 2 * c);
        p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = (line[i] + p) & 255;
    }
    for (let x = 0; x < w; x++) {
      out[(y * w + x) * 4] = line[x * bpp];
      out[(y * w + x) * 4 + 1] = line[x * bpp + 1];
      out[(y * w + x) * 4 + 2] = line[x * bpp + 2];
      out[(y * w + x) * 4 + 3] = bpp === 4 ? line[x * bpp + 3] : 255;
    }
    prev = line;
  }
  return { w, h, px: out };
}

// How many pixels inside a page rectangle are within `tol` of a colour (channels 0..1).
export function countColour(img, box, rgb, tol = 24) {
  const want = rgb.slice(0, 3).map((v) => Math.round(v * 255));
  let n = 0;
  const x0 = Math.max(0, Math.floor(box.x)), y0 = Math.max(0, Math.floor(box.y));
  const x1 = Math.min(img.w, Math.ceil(box.x + box.w)), y1 = Math.min(img.h, Math.ceil(box.y + box.h));
  for (let y = y0; y < y1; y++) {
    for (let x = x0; x < x1; x++) {
      const i = (y * img.w + x) * 4;
      if (Math.abs(img.px[i] - want[0]) <= tol && Math.abs(img.px[i + 1] - want[1]) <= tol &&
          Math.abs(img.px[i + 2] - want[2]) <= tol) n++;
    }
  }
  return n;
}

// Distinct colours in the whole picture (a blank canvas has one or two).
export function distinctColours(img) {
  const seen = new Set();
  for (let i = 0; i < img.px.length; i += 4 * 7) seen.add((img.px[i] << 16) | (img.px[i + 1] << 8) | img.px[i + 2]);
  return seen.size;
}

// ---- the progress record, written the way the game writes it
export function fnv1a(s) {
  let h = 0x811c9dc5;
  for (const b of Buffer.from(s, 'utf8')) {
    h ^= b;
    h = Math.imul(h, 0x01000193) >>> 0;
  }
  return h >>> 0;
}

export function record(values, version = 1) {
  const sorted = Object.entries(values).sort(([a], [b]) => (a < b ? -1 : 1));
  return sealed(JSON.stringify(Object.fromEntries(sorted)), version);
}

// A record around a payload written as it stands, with the checksum that text really has.
export function sealed(payload, version = 1) {
  return `{"version":${version},"checksum":"${fnv1a(payload).toString(16).padStart(8, '0')}","payload":${payload}}`;
}

// ---- figures for scripts/test-web.sh to print
export function report(line) {
  console.log(line);
  if (process.env.NUMBLAZE_REPORT) appendFileSync(process.env.NUMBLAZE_REPORT, line + '\n');
}

// ---- a server of the test's own, on a folder it can change (app/web/serve.mjs, any free port)
export const REPO = join(dirname(fileURLToPath(import.meta.url)), '..', '..', '..');
export function serveFolder(dir) {
  const proc = spawn(process.execPath, [join(REPO, 'app', 'web', 'serve.mjs'), dir, '0'],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((ok, fail) => {
    let out = '';
    proc.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/http:\/\/127\.0\.0\.1:\d+\//);
      if (m) ok({ url: m[0], stop: () => { if (proc.exitCode === null) proc.kill('SIGTERM'); } });
    });
    proc.on('exit', (code) => fail(new Error(`the server exited with ${code}`)));
  });
}
