// What a player sees at the moments that matter, in the browser: a right answer, a wrong one, a
// time-out, the clock's last seconds, the fail panel with a new best, a level done, the share
// sheet, the test video and the menu with long bests, at 450 x 800, in a landscape window and
// on a 390 x 844 phone at 3x. The page's clock is the test's (playwright's clock), so every
// picture is taken at a known moment. Each is checked for its marks' colours where the game
// says they are, and for nothing of a label's colour just outside its box.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { URL, countColour, launch, ready, record, rect, screenshot } from './lib.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

const VIEWS = [
  { name: '450x800', context: { viewport: { width: 450, height: 800 } } },
  { name: 'landscape', context: { viewport: { width: 1280, height: 720 } } },
  {
    name: 'phone3x',
    context: { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  },
];

const hex = (v) => [((v >> 16) & 255) / 255, ((v >> 8) & 255) / 255, (v & 255) / 255];
const MINT = hex(0x6fe3b5), CORAL = hex(0xff7a6b), INK = hex(0x1d2440), PAPER = hex(0xfdfbf5), AMBER = hex(0xffb627);

// The game on a page of its own whose clock the test moves; `seed` is its stored progress.
async function open(view, seed = {}, init) {
  const context = await browser.newContext(view.context);
  const page = await context.newPage();
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(String(e)));
  await page.addInitScript((r) => { localStorage.setItem('numblaze.progress', r); }, record(seed));
  if (init) await page.addInitScript(init);
  await page.clock.install({ time: new Date('2026-03-04T10:00:00') });
  await page.goto(URL);
  await page.clock.runFor(300);
  await ready(page);
  // From here the page's time moves only when the test moves it: a busy machine taking its
  // time over a screenshot must not let a mark grow or a clock run between picture and boxes.
  const now = await page.evaluate(() => Date.now());
  await page.clock.pauseAt(now + 1000);
  page.view = view;
  page.dpr = view.context.deviceScaleFactor || 1;
  page.close = ((close) => async () => { await close(); await context.close(); })(page.close.bind(page));
  return page;
}
const run = (page, ms) => page.clock.runFor(ms);
// A player's tap at the centre of an object, then the pointer away (no hover look left).
async function press(page, name) {
  const r = await rect(page, name);
  assert.ok(r && r.active, `${name} is on screen`);
  if (page.view.context.hasTouch) await page.touchscreen.tap(r.client.cx, r.client.cy);
  else {
    await page.mouse.click(r.client.cx, r.client.cy);
    await page.mouse.move(1, 1);
  }
  await run(page, 20);
}
// An object's rectangle in the picture's pixels.
async function box(page, name) {
  const r = await rect(page, name);
  assert.ok(r && r.active, `${name} is on screen`);
  const k = page.dpr;
  return { x: r.client.x * k, y: r.client.y * k, w: r.client.w * k, h: r.client.h * k, text: r.text, image: r.image };
}
const share = (img, b, rgb, tol = 40) => countColour(img, b, rgb, tol) / Math.max(1, Math.round(b.w) * Math.round(b.h));
// Pixels of a colour in the band `margin` picture pixels wide just outside `b` (its own edge's
// anti-aliasing left out).
function outside(img, b, margin, rgb, tol = 40) {
  const grown = { x: b.x - margin, y: b.y - margin, w: b.w + 2 * margin, h: b.h + 2 * margin };
  const inner = { x: b.x - 3, y: b.y - 3, w: b.w + 6, h: b.h + 6 };
  return countColour(img, grown, rgb, tol) - countColour(img, inner, rgb, tol);
}
async function shot(page, what) { return screenshot(page, `feel-${what}-${page.view.name}`); }
// A question of the sum mode on screen, its clock running.
async function question(view, seed = {}) {
  const page = await open(view, { tutorial: 1, ...seed });
  await press(page, 'onPlay');
  await run(page, 1600);
  return page;
}

for (const view of VIEWS) {
  test(`${view.name}: a right answer turns its card with a check and the points`, async () => {
    const page = await question(view);
    await press(page, 'Right');
    const img = await shot(page, 'right');
    assert.ok(share(img, await box(page, 'RightText'), MINT, 50) > 0.3, 'the right look');
    assert.ok(share(img, await box(page, 'rightBadge'), INK) > 0.3, 'the check\'s badge');
    assert.ok(share(img, await box(page, 'rightSymbol'), PAPER) > 0.08, 'the check');
    const pill = await box(page, 'points');
    assert.ok(share(img, pill, INK) > 0.4, 'the points\' pill');
    assert.equal(await page.evaluate(() => numblaze.text('pointsText')), '+1');
    assert.ok(countColour(img, pill, PAPER, 40) > 10, 'its "+1"');
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test(`${view.name}: a wrong answer crosses its card and rings the right one`, async () => {
    const page = await question(view);
    await press(page, 'Wrong');
    const img = await shot(page, 'wrong');
    assert.ok(share(img, await box(page, 'Wrongtext'), CORAL, 50) > 0.3, 'the wrong look');
    assert.ok(share(img, await box(page, 'wrongBadge'), INK) > 0.3, 'the cross\'s badge');
    assert.ok(share(img, await box(page, 'wrongSymbol'), PAPER) > 0.08, 'the cross');
    assert.ok(outside(img, await box(page, 'RightText'), 8 * page.dpr, MINT) > 100, 'the ring round the right card');
    assert.ok(share(img, await box(page, 'rightBadge'), INK) > 0.3, 'and its check');
    await page.close();
  });

  test(`${view.name}: a time-out rings the right card and says the time is up`, async () => {
    const page = await question(view);
    await run(page, 3450);
    const img = await shot(page, 'timeout');
    const pill = await box(page, 'timeUp');
    assert.ok(share(img, pill, CORAL) > 0.4, 'TIME\'S UP');
    assert.ok(countColour(img, pill, INK, 60) > 20, 'its words');
    assert.ok(outside(img, await box(page, 'RightText'), 8 * page.dpr, MINT) > 100, 'the right card ringed');
    await page.close();
  });

  test(`${view.name}: the clock's last seconds are warm and thick`, async () => {
    const page = await question(view);
    await run(page, 2400);
    const img = await shot(page, 'warning');
    const bar = await box(page, 'timeBar');
    assert.ok(bar.h / page.dpr > 1.3 * (await rect(page, 'slider')).client.h, 'thicker than the track');
    const fill = (await rect(page, 'timeBar')).image;
    assert.ok(countColour(img, bar, fill, 30) > 20, 'drawn in its warning colour');
    assert.ok(fill[1] < 0.65, 'a warm colour, not the calm one');
    await page.close();
  });

  test(`${view.name}: the fail panel says New best! beside the score and the best`, async () => {
    const page = await question(view, { highscore: 2 });
    for (let i = 0; i < 3; i++) {  // a run to 3, past the best of 2
      await press(page, 'Right');
      await run(page, 1700);
    }
    for (let i = 0; i < 3; i++) {  // then the lives
      await press(page, 'Wrong');
      await run(page, 1700);
    }
    assert.ok((await rect(page, 'Failedpanel')).active, 'the fail panel is open');
    const img = await shot(page, 'newbest');
    assert.ok(share(img, await box(page, 'newBestBadge'), AMBER) > 0.45, 'New best!');
    assert.equal(await page.evaluate(() => numblaze.text('failBest')), 'BEST 3');
    for (const name of ['scoreText1', 'failBest']) {
      const b = await box(page, name);
      assert.ok(countColour(img, b, b.text, 40) > 10, `${name} is drawn`);
      assert.equal(outside(img, b, 10 * page.dpr, b.text), 0, `${name} stays in its box`);
    }
    await page.close();
  });

  test(`${view.name}: a level done is said over the next level`, async () => {
    const page = await open(view, { Levels: 7 });
    await press(page, 'OpenScene');
    await run(page, 500);
    await press(page, 'Right');
    await run(page, 300);
    const img = await shot(page, 'leveldone');
    assert.equal(await page.evaluate(() => numblaze.text('doneTitle')), 'LEVEL 7 DONE');
    assert.ok(share(img, await box(page, 'doneBadge'), MINT) > 0.45, 'its check');
    const title = await box(page, 'doneTitle');
    assert.ok(countColour(img, title, title.text, 40) > 10);
    assert.equal(outside(img, title, 10 * page.dpr, title.text), 0, 'the title stays in its box');
    await run(page, 1200);
    assert.equal((await rect(page, 'doneCard')).active, false, 'gone after a moment');
    await page.close();
  });

  test(`${view.name}: the share sheet keeps its link inside the well, broken only after a slash or a dot`, async () => {
    const page = await open(view, {}, () => { delete Navigator.prototype.share; delete Navigator.prototype.canShare; });
    await press(page, 'OnAndroidTextSharingClick');
    await run(page, 50);
    assert.equal(await page.evaluate(() => numblaze.sheet()), 'open');
    const img = await shot(page, 'share');
    const k = page.dpr;
    const at = async (x, y) => {
      const p = await page.evaluate(([a, b]) => numblaze.refToClient(a, b), [x, y]);
      return { x: p.x * k, y: p.y * k };
    };
    // The well: 608 x 196 from (56, 692); the link's two lines from y 818 to 874, 560 wide.
    const a = await at(80, 818), b = await at(640, 874), c = await at(664, 900);
    const link = { x: a.x, y: a.y, w: b.x - a.x, h: b.y - a.y };
    const SKY = hex(0x5cc8ff);
    assert.ok(countColour(img, link, SKY, 50) > 20, 'the link is drawn');
    assert.equal(countColour(img, { x: b.x + 2, y: a.y, w: c.x - b.x - 2, h: link.h }, SKY, 50), 0, 'not past the well');
    await page.close();
  });

  test(`${view.name}: the test video hides the fail panel behind it`, async () => {
    const page = await question(view, { Counter: 2 });
    await press(page, 'Wrong');
    await run(page, 2500);  // the panel, then its video ready
    await press(page, 'RewardedAdsButton');
    await run(page, 100);
    const img = await shot(page, 'video');
    const title = await box(page, 'FailTitle');
    assert.equal(countColour(img, title, CORAL, 60), 0, 'nothing of "OUT OF LIVES" shows through');
    await page.close();
  });

  test(`${view.name}: the menu keeps long bests on one line in their boxes`, async () => {
    const page = await open(view, { highscore: 2147483647, highscore1: 1000, highscore2: -2147483648, highscore3: 99999 });
    await run(page, 100);
    const img = await shot(page, 'menu');
    assert.equal(await page.evaluate(() => numblaze.text('highScoreText')), '2147483647');
    for (const name of ['highScoreText', 'highScoreText2X', 'highScoreText3X', 'highScoreTextInverse']) {
      const b = await box(page, name);
      assert.ok(countColour(img, b, b.text, 40) > 5, `${name} is drawn`);
      assert.equal(outside(img, b, 10 * page.dpr, b.text), 0, `${name} stays in its box`);
    }
    await page.close();
  });
}

test('the page\'s reduced motion: no covering fade and no shake, and with motion both move', async () => {
  for (const reduced of [true, false]) {
    const view = { name: reduced ? 'reduced' : 'motion', context: { viewport: { width: 450, height: 800 },
      reducedMotion: reduced ? 'reduce' : 'no-preference' } };
    const page = await open(view, { tutorial: 1 });
    await press(page, 'onPlay');
    await run(page, 100);
    const fade = (await rect(page, 'Fadepanel')).image[3];
    if (reduced) assert.equal(fade, 0, 'no fade: the question is there at once');
    else assert.ok(fade > 0.5, `the fade is on its way out (${fade})`);
    await run(page, 1500);
    const die = async () => (await rect(page, 'objects0 copy')).client;
    const before = await die();
    await press(page, 'Wrong');
    const seen = [];
    for (let i = 0; i < 6; i++) {
      await run(page, 40);
      const d = await die();
      seen.push(Math.hypot(d.x - before.x, d.y - before.y));
    }
    if (reduced) assert.ok(seen.every((d) => d < 0.01), `the dice stand still: ${seen}`);
    else assert.ok(seen.some((d) => d > 1), `the camera shakes: ${seen}`);
    if (reduced) await shot(page, 'reduced-wrong');
    await page.close();
  }
});
