// Honest taps in the page: a press and a release must land on one target, with the mouse and
// with a finger. A swipe from one mode card to another starts nothing, a press on the wrong
// answer slid onto the right one answers nothing; the mouse over a button shows it.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { countColour, launch, needScenes, openGame, question, rect, scene, screenshot, startMode, store, tap,
  waitScene, waitStore } from './lib.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

const settle = (page) => page.waitForTimeout(400);

// A finger through chromium's own touch input: press, slide, lift.
async function swipe(page, from, to) {
  const cdp = await page.context().newCDPSession(page);
  const point = (p) => [{ x: p.client.cx, y: p.client.cy }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(from) });
  for (let i = 1; i <= 5; i++) {
    const x = from.client.cx + (to.client.cx - from.client.cx) * i / 5;
    const y = from.client.cy + (to.client.cy - from.client.cy) * i / 5;
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x, y }] });
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

async function drag(page, from, to) {
  await page.mouse.move(from.client.cx, from.client.cy);
  await page.mouse.down();
  await page.mouse.move(to.client.cx, to.client.cy, { steps: 5 });
  await page.mouse.up();
}

test('a press and a release on two mode cards start neither', async (t) => {
  const page = await openGame(browser, { context: { hasTouch: true } });
  if (!(await needScenes(t, page, 'MainMenu', 'Add', 'DoubleIT'))) return page.close();
  await waitScene(page, 'MainMenu');
  const sum = await rect(page, 'onPlay');
  const double = await rect(page, 'onPlay2X');
  const triple = await rect(page, 'onPlay3X');

  const sequences = [
    ['a mouse drag from one card to the next', () => drag(page, sum, double)],
    ['a mouse drag off a card and back onto it', async () => {
      await page.mouse.move(double.client.cx, double.client.cy);
      await page.mouse.down();
      await page.mouse.move(triple.client.cx, triple.client.cy, { steps: 4 });
      await page.mouse.move(double.client.cx, double.client.cy, { steps: 4 });
      await page.mouse.up();
    }],
    ['a finger swiped from one card to the next', () => swipe(page, double, sum)],
  ];
  for (const [what, run] of sequences) {
    await run();
    await settle(page);
    assert.equal(await scene(page), 'MainMenu', what);
  }
  // A finger's tap on one card starts its mode.
  await page.touchscreen.tap(double.client.cx, double.client.cy);
  await waitScene(page, 'DoubleIT');
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('a press on the wrong answer slid onto the right one answers nothing', async (t) => {
  const page = await openGame(browser, { context: { hasTouch: true } });
  if (!(await needScenes(t, page, 'MainMenu', 'Add'))) return page.close();
  await startMode(page);
  await question(page);
  const right = await rect(page, 'Right');
  const wrong = await rect(page, 'Wrong');
  await drag(page, wrong, right);
  await settle(page);
  assert.equal(await store(page, 'Score'), null, 'no points');
  assert.equal(await store(page, 'Counter'), null, 'no life lost');
  await swipe(page, wrong, right);
  await settle(page);
  assert.equal(await store(page, 'Score'), null, 'no points for a finger either');
  assert.equal(await store(page, 'Counter'), null);
  await tap(page, 'Right');
  await waitStore(page, 'Score', 1);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('the mouse over a mode card darkens it, and pressed it is darker still', async (t) => {
  const page = await openGame(browser);
  if (!(await needScenes(t, page, 'MainMenu'))) return page.close();
  await waitScene(page, 'MainMenu');
  const card = await rect(page, 'onPlay');
  // A strip down the card's left end, clear of its caption.
  const strip = { x: card.client.x + 6, y: card.client.cy - 4, w: 10, h: 8 };
  const tinted = (k) => card.image.slice(0, 3).map((v) => v * k);
  const count = async (name, k) => countColour(await screenshot(page, name), strip, tinted(k), 6);
  await page.mouse.move(2, 2);
  await settle(page);
  assert.ok(await count('card-at-rest', 1) > 40, 'at rest: the card colour');
  await page.mouse.move(card.client.cx, card.client.cy);
  await settle(page);
  assert.ok(await count('card-hovered', 0.9) > 40, 'under the mouse: darker');
  await page.mouse.down();
  await settle(page);
  assert.ok(await count('card-pressed', 0.78) > 40, 'pressed: darker still');
  await page.mouse.move(2, 2, { steps: 3 });  // off the card: the press ends, nothing starts
  await page.mouse.up();
  await settle(page);
  assert.ok(await count('card-left', 1) > 40, 'left: the card colour again');
  assert.equal(await scene(page), 'MainMenu');
  assert.deepEqual(page.errors, []);
  await page.close();
});
