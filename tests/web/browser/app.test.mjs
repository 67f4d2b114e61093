// The page as an app on a phone: installable (Chromium's own check, on a lasting profile),
// offline after one visit with progress kept, a new build taken up whole on a later visit, the
// whole screen in the scene's colour with the stage clear of the safe areas, a card for a
// phone on its side, and the page basics link previews and search engines read.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import {
  REPO, URL, countColour, launch, launchPersistent, needScenes, openGame, question, ready, rect, record,
  screenshot, serveFolder, startMode, store, tap, text, waitScene, waitStore,
} from './lib.mjs';

const SITE = process.env.NUMBLAZE_SITE;
const STAGE = process.env.NUMBLAZE_STAGE;
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const BLUE = [0x24 / 255, 0x3b / 255, 0x6b / 255];  // the menu's backdrop

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

const controlled = (page) => page.waitForFunction(() => navigator.serviceWorker.controller !== null, null,
  { timeout: 15000 });

// The width and height a PNG says it has.
function pngSize(buf) {
  assert.equal(buf.readUInt32BE(0), 0x89504e47, 'a PNG');
  return [buf.readUInt32BE(16), buf.readUInt32BE(20)];
}

test('installable: Chromium finds no installability errors and the manifest is complete', async () => {
  const dir = mkdtempSync(join(tmpdir(), 'nb-profile-'));
  const context = await launchPersistent(dir, PHONE);
  try {
    const page = context.pages()[0] || await context.newPage();
    await page.goto(URL);
    await ready(page);
    await controlled(page);
    const cdp = await context.newCDPSession(page);
    let errors = null;
    for (let i = 0; i < 40; i++) {
      ({ installabilityErrors: errors } = await cdp.send('Page.getInstallabilityErrors'));
      if (!errors.length) break;
      await page.waitForTimeout(250);
    }
    assert.deepEqual(errors, [], 'no installability errors');

    const { url, data, errors: manifestErrors } = await cdp.send('Page.getAppManifest');
    assert.equal(url, new globalThis.URL('manifest.webmanifest', URL).href);
    assert.deepEqual(manifestErrors, []);
    const m = JSON.parse(data);
    assert.equal(m.name, 'Numblaze');
    assert.equal(m.short_name, 'Numblaze');
    assert.match(m.description, /dice/);
    assert.equal(m.start_url, './');
    assert.equal(m.scope, './');
    assert.equal(m.display, 'standalone');
    assert.equal(m.orientation, 'portrait');
    assert.equal(m.theme_color, '#243b6b');
    assert.equal(m.background_color, '#243b6b');
    const icons = m.icons.map((i) => `${i.sizes} ${i.purpose}`).sort();
    assert.deepEqual(icons, ['192x192 any', '192x192 maskable', '512x512 any', '512x512 maskable']);
    for (const icon of m.icons) {
      const r = await page.request.get(new globalThis.URL(icon.src, URL).href);
      assert.equal(r.status(), 200, icon.src);
      assert.equal(r.headers()['content-type'], 'image/png');
      const [w, h] = pngSize(await r.body());
      assert.equal(`${w}x${h}`, icon.sizes, `${icon.src} is as large as it says`);
    }
    await page.close();
  } finally {
    await context.close();
    rmSync(dir, { recursive: true, force: true });
  }
});

test('page basics: language, description, link preview, favicon, noscript, the game named', async () => {
  const page = await openGame(browser);
  const basics = await page.evaluate(() => {
    const meta = (sel) => document.querySelector(sel)?.getAttribute('content') ?? null;
    const canvas = document.getElementById('game');
    return {
      lang: document.documentElement.lang,
      title: document.title,
      description: meta('meta[name="description"]'),
      ogTitle: meta('meta[property="og:title"]'),
      ogDescription: meta('meta[property="og:description"]'),
      ogImage: document.querySelector('meta[property="og:image"]')?.content,
      viewport: meta('meta[name="viewport"]'),
      version: meta('meta[name="version"]'),
      icon: document.querySelector('link[rel="icon"][sizes="32x32"]')?.href,
      noscript: document.querySelector('noscript')?.textContent,
      hidden: canvas.getAttribute('aria-hidden'),
      heading: document.querySelector('h1')?.textContent,
      touchAction: getComputedStyle(canvas).touchAction,
      overscroll: getComputedStyle(document.documentElement).overscrollBehaviorY,
      userSelect: getComputedStyle(document.body).userSelect,
    };
  });
  assert.equal(basics.lang, 'en');
  // The project's one version, as the desktop game says it.
  const project = readFileSync(join(REPO, 'CMakeLists.txt'), 'utf8').match(/project\(Numblaze VERSION ([0-9.]+)/)[1];
  assert.equal(basics.version, project);
  assert.match(basics.title, /^Numblaze/);
  assert.ok(basics.description.length >= 50 && basics.description.length <= 160, basics.description);
  assert.match(basics.ogTitle, /^Numblaze/);
  assert.ok(basics.ogDescription.length > 30);
  assert.match(basics.noscript, /JavaScript/);
  // The canvas is presentation only (the accessibility layer mirrors its buttons); the page's
  // heading names the game.
  assert.equal(basics.hidden, 'true');
  assert.match(basics.heading, /Numblaze/);
  // Pinch zoom is the player's; only double-tap zoom and panning are taken from the canvas.
  assert.doesNotMatch(basics.viewport, /user-scalable|maximum-scale/);
  assert.equal(basics.touchAction, 'pinch-zoom');
  assert.equal(basics.overscroll, 'none');
  assert.equal(basics.userSelect, 'none');
  for (const [what, href, size] of [['favicon', basics.icon, '32x32'], ['preview image', basics.ogImage, '512x512']]) {
    const r = await page.request.get(new globalThis.URL(href, URL).href);
    assert.equal(r.status(), 200, what);
    assert.equal(pngSize(await r.body()).join('x'), size, what);
  }
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('offline: after one visit the game loads and plays with no network, progress and all', async (t) => {
  const page = await openGame(browser, { context: PHONE });
  if (!(await needScenes(t, page, 'MainMenu', 'Add'))) return page.close();
  await controlled(page);
  await startMode(page, { touch: true });
  const q = await question(page);
  await tap(page, 'Right', { touch: true });
  await waitStore(page, 'highscore', 1);
  await question(page, q);

  await page.context().setOffline(true);
  const fromNetwork = [];
  page.on('response', (r) => { if (!r.fromServiceWorker()) fromNetwork.push(r.url()); });
  await page.reload();
  await ready(page);
  await waitScene(page, 'MainMenu');
  assert.equal(await text(page, 'highScoreText'), '1', 'the best score is still there');
  // The page's fonts came too: the labels are drawn in them.
  await page.waitForFunction(() => document.fonts.check('bold 20px NumblazeSans'));
  // The mode's card was seen on the first visit: straight to the question.
  await tap(page, 'onPlay', { touch: true });
  await waitScene(page, 'Add');
  const q2 = await question(page);
  const before = await store(page, 'Score');
  await tap(page, 'Right', { touch: true });
  await waitStore(page, 'Score', before + 1);
  await question(page, q2);
  assert.deepEqual(fromNetwork, [], 'nothing came from the network');
  await screenshot(page, 'offline-question');
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('the site named with its address gives link previews an absolute image address, and refuses a bad one', async (t) => {
  if (!STAGE) return t.skip('NUMBLAZE_STAGE is not set (run through scripts/test-web.sh)');
  const top = mkdtempSync(join(tmpdir(), 'nb-address-'));
  const assemble = (...options) => execFileSync(process.execPath,
    [join(REPO, 'app', 'web', 'assemble.mjs'), STAGE, join(REPO, 'app', 'web'), join(top, 'site'), '0.0.0-test',
      ...options], { stdio: 'pipe', encoding: 'utf8' });
  try {
    assemble('--site-url=https://games.example/numblaze/');
    const page = readFileSync(join(top, 'site', 'index.html'), 'utf8');
    assert.match(page, /<meta property="og:image" content="https:\/\/games\.example\/numblaze\/icons\/icon-512\.[0-9a-f]{10}\.png">/);
    for (const bad of ['games.example/', 'https://games.example/numblaze', 'javascript:alert(1)//',
      'https://games.example/"><script>x</script>/']) {
      assert.throws(() => assemble(`--site-url=${bad}`), (e) => /not an http or https address ending in/.test(e.stderr),
        bad);
    }
  } finally {
    rmSync(top, { recursive: true, force: true });
  }
});

// A module's memory as instantiating it leaves it: its data segments written, nothing of it run
// (every import is a stub, and emscripten's module has no start function).
async function memoryAfterInstantiating(bytes) {
  const stub = new Proxy({}, { get: () => () => 0 });
  const imports = Object.fromEntries(WebAssembly.Module.imports(new WebAssembly.Module(bytes)).map((i) => [i.module, stub]));
  const { instance } = await WebAssembly.instantiate(bytes, imports);
  return new Uint8Array(Object.values(instance.exports).find((e) => e instanceof WebAssembly.Memory).buffer);
}

test('the site\'s module comes without its data, and the page brings exactly what it left out', async (t) => {
  if (!STAGE || !SITE) return t.skip('NUMBLAZE_STAGE or NUMBLAZE_SITE is not set (run through scripts/test-web.sh)');
  const page = readFileSync(join(SITE, 'index.html'), 'utf8');
  const name = page.match(/href="(numblaze\.[0-9a-f]{10}\.wasm)"/)[1];
  const built = await memoryAfterInstantiating(readFileSync(join(STAGE, 'numblaze.wasm')));
  const served = await memoryAfterInstantiating(readFileSync(join(SITE, name)));
  const data = Function(`'use strict'; return ${page.match(/var numblazeModuleData = (\{.*?\});<\/script>/s)[1]};`)();
  assert.ok(data.bytes.length > 1000, 'the page brings the data');
  // The served module's memory with the page's bytes written in is the built module's, byte for byte.
  for (let i = 0; i < data.bytes.length; i++) served[data.at + i] = data.bytes.charCodeAt(i);
  assert.equal(served.length, built.length);
  assert.ok(built.some((b, i) => b !== 0 && i >= data.at), 'the built module has data of its own');
  assert.ok(served.every((b, i) => b === built[i]), 'the page and the served module make the built module\'s memory');
});

test('a new build is taken up whole on a later visit, never mixed with the old one', async (t) => {
  if (!STAGE) return t.skip('NUMBLAZE_STAGE is not set (run through scripts/test-web.sh)');
  const top = mkdtempSync(join(tmpdir(), 'nb-update-'));
  // Build A is the site as built; build B the same with a changed script (which is in the page)
  // and a changed module, assembled the same way.
  const assemble = (stage, site) => execFileSync(process.execPath,
    [join(REPO, 'app', 'web', 'assemble.mjs'), stage, join(REPO, 'app', 'web'), site, '0.0.0-test'], { stdio: 'pipe' });
  cpSync(STAGE, join(top, 'stage-b'), { recursive: true });
  const script = join(top, 'stage-b', 'numblaze.js');
  // A change the assembler's minifier keeps (it drops comments), with what would end a script
  // element in a page.
  writeFileSync(script, readFileSync(script, 'utf8') + '\nwindow.numblazeBuild = "B";\nwindow.numblazeEnd = "</script>";\n');
  // A custom section named "build" holding "B": the same code in other bytes.
  const module = join(top, 'stage-b', 'numblaze.wasm');
  writeFileSync(module, Buffer.concat([readFileSync(module), Buffer.from([0, 7, 5, ...Buffer.from('buildB')])]));
  assemble(STAGE, join(top, 'a'));
  assemble(join(top, 'stage-b'), join(top, 'b'));
  const hashed = (dir) => readdirSync(dir, { recursive: true }).filter((f) => /\.[0-9a-f]{10}\.[a-z0-9]+$/.test(f))
    .map((f) => '/' + f.split('\\').join('/'));
  const filesA = new Set(hashed(join(top, 'a')));
  const filesB = new Set(hashed(join(top, 'b')));
  const modules = (files) => [...files].filter((f) => f.endsWith('.wasm'));
  assert.notDeepEqual(modules(filesA), modules(filesB), 'the builds have modules of their own');
  assert.deepEqual([...filesB].filter((f) => f.endsWith('.js')), [], 'the script is in the page, not a file');
  const versionOf = (dir) => readFileSync(join(dir, 'sw.js'), 'utf8').match(/const VERSION = '([0-9a-f]+)'/)[1];
  const versionB = versionOf(join(top, 'b'));
  assert.notEqual(versionOf(join(top, 'a')), versionB);

  const served = join(top, 'served');
  const deploy = (from) => {
    rmSync(served, { recursive: true, force: true });
    cpSync(from, served, { recursive: true });
  };
  deploy(join(top, 'a'));
  const server = await serveFolder(served);
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  // Which build a load is: the page's own (its script says) and every hashed file it loaded
  // that build's; a mix fails.
  const buildOfLoad = async () => {
    await ready(page);
    const { build, paths } = await page.evaluate(() => ({
      build: window.numblazeBuild || 'A',
      paths: [...new Set(performance.getEntriesByType('resource')
        .map((e) => new URL(e.name).pathname).filter((p) => /\.[0-9a-f]{10}\.[a-z0-9]+$/.test(p)))],
    }));
    assert.ok(paths.some((p) => /numblaze\.[0-9a-f]{10}\.wasm$/.test(p)), 'the module was loaded');
    const files = build === 'B' ? filesB : filesA;
    if (build === 'B') assert.equal(await page.evaluate(() => window.numblazeEnd), '</script>');
    assert.ok(paths.every((p) => files.has(p)), `build ${build}'s page with its own files only: ${paths.join(', ')}`);
    return build;
  };
  try {
    await page.goto(server.url);
    assert.equal(await buildOfLoad(), 'A');
    await controlled(page);
    await page.evaluate((r) => localStorage.setItem('numblaze.progress', r), record({ highscore: 7 }));

    deploy(join(top, 'b'));
    // This visit may still be A (answered from what was kept); meanwhile B is fetched whole.
    await page.reload();
    await buildOfLoad();
    // The browser checks the worker on every visit; B is kept once it has installed whole.
    const keptB = () => page.evaluate(async (v) => {
      const reg = await navigator.serviceWorker.getRegistration();
      return (await caches.keys()).includes('numblaze-' + v) && !!reg && !reg.installing && !reg.waiting;
    }, versionB);
    for (let i = 0; i < 75 && !(await keptB()); i++) await page.waitForTimeout(200);
    assert.ok(await keptB(), 'build B was installed');
    await page.reload();
    assert.equal(await buildOfLoad(), 'B', 'the next visit is the new build');
    assert.equal(await store(page, 'highscore'), 7, 'progress is kept across the update');
    // And B plays offline too.
    await context.setOffline(true);
    await page.reload();
    assert.equal(await buildOfLoad(), 'B');
    await waitScene(page, 'MainMenu');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
    server.stop();
    rmSync(top, { recursive: true, force: true });
  }
});

test('full-bleed on a notched phone: the scene colour everywhere, the stage inside the safe area', async (t) => {
  const page = await openGame(browser, { context: PHONE });
  if (!(await needScenes(t, page, 'MainMenu'))) return page.close();
  const cdp = await page.context().newCDPSession(page);
  const insets = { top: 47, bottom: 34, left: 0, right: 0 };
  await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets });
  await page.waitForFunction((top) => Math.round(document.getElementById('game').getBoundingClientRect().top) === top,
    insets.top);
  const box = await page.evaluate(() => document.getElementById('game').getBoundingClientRect().toJSON());
  assert.deepEqual([box.x, box.y, box.width, box.height], [0, 47, 390, 844 - 47 - 34]);
  // The stage keeps its shape inside it: 720 x 1280 scaled to the safe width.
  const tl = await page.evaluate(() => numblaze.refToClient(0, 0));
  const br = await page.evaluate(() => numblaze.refToClient(720, 1280));
  assert.ok(Math.abs(br.x - tl.x - 390) < 1 && Math.abs((br.y - tl.y) / (br.x - tl.x) - 1280 / 720) < 0.01);
  assert.ok(tl.y >= 47 && br.y <= 844 - 34 + 0.5, `stage from ${tl.y} to ${br.y}`);
  await page.waitForTimeout(100);
  const img = await screenshot(page, 'phone-notch-menu');
  // Above and below the stage, the notch and home-indicator strips included: the backdrop only.
  const scale = img.w / 390;
  for (const [from, to] of [[0, tl.y], [br.y, 844]]) {
    const strip = { x: 0, y: Math.ceil(from * scale) + 1, w: img.w, h: Math.floor((to - from) * scale) - 2 };
    if (strip.h <= 0) continue;
    assert.equal(countColour(img, strip, BLUE, 2), strip.w * strip.h, `rows ${from}-${to} are the menu's blue`);
  }
  assert.equal(countColour(img, { x: 0, y: 0, w: img.w, h: img.h }, [7 / 255, 10 / 255, 23 / 255], 3), 0,
    'no pixel of the old black bars');
  // The page itself (what shows around the canvas) and the browser's bar take the scene colour.
  const colours = await page.evaluate(() => [getComputedStyle(document.body).backgroundColor,
    document.querySelector('meta[name="theme-color"]').content]);
  assert.deepEqual(colours, ['rgb(36, 59, 107)', 'rgb(36,59,107)']);
  await page.close();
});

test('a phone on its side gets a card to turn it upright, large enough to read, and the game waits', async (t) => {
  const landscape = { ...PHONE, viewport: { width: 844, height: 390 } };
  // A damaged record, so that a notice with a button is up as well.
  const page = await openGame(browser, { context: landscape, seed: { 'numblaze.progress': '{not json' } });
  if (!(await needScenes(t, page, 'MainMenu', 'Add'))) return page.close();
  await page.waitForSelector('.notice button');
  const card = await page.evaluate(() => {
    const el = document.getElementById('turn');
    const r = el.getBoundingClientRect();
    return { display: getComputedStyle(el).display, w: r.width, h: r.height, text: el.textContent.trim(),
      stage: getComputedStyle(document.getElementById('stage')).visibility };
  });
  assert.equal(card.display, 'grid');
  assert.match(card.text, /Turn your phone upright/);
  assert.equal(card.stage, 'hidden', 'the tiny stage is not offered');
  // Every target and every line of text on the page, as laid out now.
  const measured = await page.evaluate(() => {
    const visible = (el) => { const r = el.getBoundingClientRect(); return r.width > 0 && r.height > 0 &&
      getComputedStyle(el).visibility !== 'hidden'; };
    const targets = [...document.querySelectorAll('button, a, [role="button"], input')].filter(visible)
      .map((el) => { const r = el.getBoundingClientRect(); return [el.textContent.trim(), r.width, r.height]; });
    const texts = [];
    const walk = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (let n = walk.nextNode(); n; n = walk.nextNode()) {
      const el = n.parentElement;
      if (!n.textContent.trim() || !visible(el) || el.closest('noscript, script, style')) continue;
      texts.push([n.textContent.trim().slice(0, 30), parseFloat(getComputedStyle(el).fontSize)]);
    }
    return { targets, texts };
  });
  assert.ok(measured.targets.length >= 1, 'the notice button is measured');
  for (const [name, w, h] of measured.targets) assert.ok(w >= 44 && h >= 44, `"${name}" is ${w} x ${h}`);
  assert.ok(measured.texts.length >= 2);
  for (const [words, size] of measured.texts) assert.ok(size >= 12, `"${words}" at ${size} px`);
  const img = await screenshot(page, 'phone-landscape');
  assert.ok(countColour(img, { x: 0, y: 0, w: img.w, h: img.h }, [0xfd / 255, 0xfb / 255, 0xf5 / 255], 8) > 2000,
    'the card\'s light text is drawn');
  // The game waits behind it.
  const frames = await page.evaluate(() => numblaze.frames());
  await page.waitForTimeout(300);
  assert.equal(await page.evaluate(() => numblaze.frames()), frames, 'no frames while on its side');

  // Upright again: the card goes and the game plays.
  await page.setViewportSize({ width: 390, height: 844 });
  await page.waitForFunction(() => getComputedStyle(document.getElementById('turn')).display === 'none');
  // It runs again: the frames that show the menu at its new size, then none until a tap.
  await page.waitForFunction((f) => numblaze.frames() > f, frames);
  // The notice holds the game until its OK.
  await page.evaluate(() => document.querySelector('#notices .notice button').click());
  await startMode(page, { touch: true });
  await question(page);
  await tap(page, 'Right', { touch: true });
  await waitStore(page, 'Score', 1);
  await page.close();
});

test('a small phone (320 x 568) shows the whole stage with taps that land', async (t) => {
  const page = await openGame(browser, { context: { ...PHONE, viewport: { width: 320, height: 568 }, deviceScaleFactor: 2 } });
  if (!(await needScenes(t, page, 'MainMenu', 'Add'))) return page.close();
  await screenshot(page, 'phone-small-menu');
  await startMode(page, { touch: true });
  await question(page);
  for (const name of ['Right', 'Wrong']) {
    const r = await rect(page, name);
    assert.ok(r.client.w >= 44 && r.client.h >= 44, `${name} is ${r.client.w} x ${r.client.h} CSS px`);
  }
  await screenshot(page, 'phone-small-question');
  await tap(page, 'Right', { touch: true });
  await waitStore(page, 'Score', 1);
  assert.equal(await store(page, 'Score'), 1);
  await page.close();
});
