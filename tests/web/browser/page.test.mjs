// The page itself: the first frame, what the menu shows, phones (touch, high DPI) and the
// letterbox, keyboard play, and a hidden page pausing the game.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import {
  URL, countColour, distinctColours, launch, needScenes, openGame, question, rect, report, scene,
  screenshot, startMode, store, tap, waitScene, waitStore,
} from './lib.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

test('first frame is drawn soon after navigation', async () => {
  const context = await browser.newContext({ viewport: { width: 450, height: 800 } });
  const page = await context.newPage();
  const times = [];
  for (let i = 0; i < 3; i++) {
    await page.goto(URL);
    await page.waitForFunction(() => window.numblaze && numblaze.firstFrameMs() !== null, null, { timeout: 15000 });
    // Milliseconds from the start of navigation: the page clock starts there.
    times.push(await page.evaluate(() => numblaze.firstFrameMs()));
  }
  const best = Math.min(...times);
  report(`first frame: ${times.map((t) => t.toFixed(0)).join(' / ')} ms after navigation ` +
         `(headless chromium, local server; best ${best.toFixed(0)} ms)`);
  assert.ok(best < 5000, `first frame after ${best} ms`);
  await context.close();
});

test('the menu is drawn with its labels where the game put them', async (t) => {
  const page = await openGame(browser);
  if (!(await needScenes(t, page, 'MainMenu'))) return page.close();
  assert.equal(await scene(page), 'MainMenu');
  const img = await screenshot(page, 'menu');
  assert.ok(distinctColours(img) > 20, 'the canvas is not blank');
  for (const name of ['Title', 'highScoreText', 'onPlayName']) {
    const r = await rect(page, name);
    assert.ok(r && r.active && r.text, `${name} is a visible label`);
    const n = countColour(img, r.client, r.text);
    assert.ok(n > 20, `${name}: ${n} pixels of its label colour inside its rectangle`);
  }
  // The first card's fill is where its rectangle is, and not in the letterbox.
  const card = await rect(page, 'onPlay');
  assert.ok(countColour(img, card.client, card.image, 6) > card.client.w * card.client.h * 0.3);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('on a phone: a sharp canvas, touch taps, and a right answer', async (t) => {
  const page = await openGame(browser, {
    context: { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  });
  if (!(await needScenes(t, page, 'MainMenu', 'Add'))) return page.close();
  const size = await page.evaluate(() => {
    const c = document.getElementById('game');
    return [c.width, c.height, c.clientWidth, c.clientHeight, window.devicePixelRatio];
  });
  assert.deepEqual(size, [1170, 2532, 390, 844, 3], 'one canvas pixel per device pixel');
  await startMode(page, { touch: true });
  await question(page);
  await tap(page, 'Right', { touch: true });
  await waitStore(page, 'Score', 1);
  const img = await screenshot(page, 'phone-question');
  assert.ok(distinctColours(img) > 20);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('the stage keeps its shape in a landscape window and taps still land', async (t) => {
  const page = await openGame(browser);
  if (!(await needScenes(t, page, 'MainMenu', 'Add'))) return page.close();
  await page.setViewportSize({ width: 1200, height: 600 });
  await page.waitForFunction(() => document.getElementById('game').width === 1200);
  const r = await rect(page, 'onPlay');
  // 720 x 1280 in 600 px of height: 337.5 px wide, centred.
  const left = await page.evaluate(() => numblaze.refToClient(0, 0));
  const right = await page.evaluate(() => numblaze.refToClient(720, 1280));
  assert.ok(Math.abs(left.x - (1200 - 337.5) / 2) < 1 && Math.abs(right.y - 600) < 1);
  const img = await screenshot(page, 'menu-landscape');
  const bar = Math.floor(left.x) - 2;
  // The menu's backdrop, #243b6b.
  assert.equal(countColour(img, { x: 0, y: 0, w: bar, h: 600 }, [0x24 / 255, 0x3b / 255, 0x6b / 255], 2), bar * 600,
    'the bars are plain and of the scene\'s own backdrop: nothing of the stage spills into them');
  await page.mouse.click(r.client.cx, r.client.cy);
  await waitScene(page, 'Add');
  await page.close();
});

test('keyboard: Tab and Enter start a mode, the number keys answer', async (t) => {
  const page = await openGame(browser);
  if (!(await needScenes(t, page, 'MainMenu', 'Add'))) return page.close();
  await waitScene(page, 'MainMenu');
  const before = await screenshot(page, 'menu-before-focus');
  const focusTo = async (name) => {
    for (let i = 0; i < 30 && (await page.evaluate(() => numblaze.focus())) !== name; i++) await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => numblaze.focus()), name);
  };
  await focusTo('onPlay');
  // The ring is drawn around the focused card.
  const card = await rect(page, 'onPlay');
  const ringBand = { x: card.client.x - 9, y: card.client.y - 9, w: card.client.w + 18, h: 6 };
  const after = await screenshot(page, 'menu-focus');
  assert.ok(countColour(after, ringBand, [0xfd / 255, 0xfb / 255, 0xf5 / 255], 10) >
            countColour(before, ringBand, [0xfd / 255, 0xfb / 255, 0xf5 / 255], 10) + 50, 'a focus ring shows');
  await page.keyboard.press('Enter');
  await waitScene(page, 'Add');
  await page.waitForFunction(() => numblaze.rect('tutorialOkButton')?.active);
  await focusTo('tutorialOkButton');
  await page.keyboard.press('Space');
  await waitStore(page, 'tutorial', 1);
  const q = await question(page);
  const right = await rect(page, 'Right');
  const wrong = await rect(page, 'Wrong');
  await page.keyboard.press(right.x < wrong.x ? '1' : '2');
  await waitStore(page, 'Score', 1);
  await question(page, q);
  const r2 = await rect(page, 'Right');
  const w2 = await rect(page, 'Wrong');
  await page.keyboard.press(r2.x < w2.x ? 'ArrowLeft' : 'ArrowRight');
  await waitStore(page, 'Score', 2);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('a hidden page pauses the game and a visible one goes on', async (t) => {
  const page = await openGame(browser);
  if (!(await needScenes(t, page, 'MainMenu', 'Add'))) return page.close();
  await startMode(page);
  const q = await question(page);
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  const frames = await page.evaluate(() => numblaze.frames());
  await page.waitForTimeout(400);
  assert.equal(await page.evaluate(() => numblaze.frames()), frames, 'no frames while hidden');
  await tap(page, 'Right');  // a stray event while hidden does nothing
  assert.equal(await store(page, 'Score'), null);
  await setHidden(false);
  await page.waitForFunction((f) => numblaze.frames() > f + 5, frames);
  // The pause reloaded the question; it plays on.
  await question(page, q);
  await tap(page, 'Right');
  await waitStore(page, 'Score', 1);
  await page.close();
});
