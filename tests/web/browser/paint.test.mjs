// Light on the battery: the page asks the browser for frames only while something moves, and
// repaints only what changed, leaving the very picture a whole repaint would draw (no smears):
// on the menu, a question and its fade, lost lives and the fail panel opening, the share sheet.
// A fade is composed by the browser from layers (the base canvas, the fading panel as a layer of
// the page, a top canvas); what the player sees then is what one canvas would show.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import {
  launch, needScenes, openGame, question, rect, report, screenshot, startMode, store, tap, waitScene, waitStore,
} from './lib.mjs';

const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

// Counts every requestAnimationFrame call on the page, whoever makes it.
function countFrameRequests() {
  const request = window.requestAnimationFrame.bind(window);
  window.__frameRequests = 0;
  window.requestAnimationFrame = (f) => {
    window.__frameRequests++;
    return request(f);
  };
}
const requests = (page) => page.evaluate(() => window.__frameRequests);

test('an idle menu asks for no animation frames; a running question asks for every one', async (t) => {
  const page = await openGame(browser, { init: countFrameRequests });
  if (!(await needScenes(t, page, 'MainMenu', 'Add'))) return page.close();
  await waitScene(page, 'MainMenu');
  await page.waitForTimeout(500);  // the frames that draw the menu
  const asked = await requests(page);
  const run = await page.evaluate(() => numblaze.frames());
  await page.waitForTimeout(1000);
  assert.equal(await requests(page), asked, 'no animation frame requested in a second of an idle menu');
  assert.equal(await page.evaluate(() => numblaze.frames()), run, 'and no frame run');

  await startMode(page);
  await question(page);
  const before = await requests(page);
  await page.waitForTimeout(500);
  const during = (await requests(page)) - before;
  assert.ok(during >= 15, `a running question asks for frames (${during} in 0.5 s)`);
  assert.deepEqual(page.errors, []);
  await page.close();
});

// Each canvas as it stands (the base, and the top one when it is shown) against the same frame
// painted again from nothing, in one task (no frame can run between the two); the whole repaint
// then stays on screen.
async function sameAsWhole(page, when) {
  const d = await page.evaluate(() => {
    const canvases = [document.getElementById('game')];
    const layers = numblaze.layers();
    if (layers.top) canvases.push(document.getElementById('game-top'));
    const w = canvases[0].width, h = canvases[0].height;
    const painted = numblaze.painted();
    const read = () => canvases.map((c) => c.getContext('2d').getImageData(0, 0, w, h).data);
    const before = read();
    numblaze.repaint();
    const after = read();
    let differ = 0, first = null;
    before.forEach((b, k) => {
      const a = after[k];
      for (let i = 0; i < b.length; i += 4) {
        if (b[i] !== a[i] || b[i + 1] !== a[i + 1] || b[i + 2] !== a[i + 2] || b[i + 3] !== a[i + 3]) {
          differ++;
          if (first === null) first = [canvases[k].id, (i / 4) % w, Math.floor(i / 4 / w)];
        }
      }
    });
    return { differ, at: first, w, h, painted, layers };
  });
  assert.equal(d.differ, 0, `${when}: ${d.differ} pixels differ from a whole repaint, the first at ${d.at} ` +
    `(last frame painted ${JSON.stringify(d.painted)})`);
  return d;
}

// Looks at the picture a few times over `ms`, while it moves.
async function sameAsWholeFor(page, ms, when) {
  for (let t = 0; t < ms; t += 150) {
    await sameAsWhole(page, `${when} (+${t} ms)`);
    await page.waitForTimeout(150);
  }
}

test('repainting only what changed leaves the picture a whole repaint draws', async (t) => {
  const page = await openGame(browser, { context: PHONE });
  if (!(await needScenes(t, page, 'MainMenu', 'Add'))) return page.close();
  await waitScene(page, 'MainMenu');
  await page.waitForTimeout(300);
  await sameAsWhole(page, 'the menu');

  // One change on the menu: the focus ring on the first button. Only the bands it lies in are
  // painted.
  await page.keyboard.press('Tab');
  await page.waitForFunction(() => numblaze.focus() !== null);
  const focused = await rect(page, await page.evaluate(() => numblaze.focus()));
  const ring = await page.evaluate(() => numblaze.painted());
  const { w, h } = await sameAsWhole(page, 'the focus ring shown');
  const k = w / 390;  // canvas pixels per CSS pixel
  const near = { x0: (focused.client.x - 20) * k, y0: (focused.client.y - 20) * k,
    x1: (focused.client.x + focused.client.w + 20) * k, y1: (focused.client.y + focused.client.h + 20) * k };
  assert.ok(ring.length > 0, 'the ring was painted');
  for (const a of ring) {
    assert.ok(a.x0 < near.x1 && near.x0 < a.x1 && a.y0 < near.y1 && near.y0 < a.y1,
      `painted band ${JSON.stringify(a)} meets the focused button ${JSON.stringify(near)}`);
  }
  const area = ring.reduce((n, a) => n + (a.x1 - a.x0) * (a.y1 - a.y0), 0);
  assert.ok(area < w * h / 4, `the ring repainted ${area} of ${w * h} pixels`);

  // A question: its fade (composed in layers), then the bar running.
  await startMode(page, { touch: true });
  await page.waitForFunction(() => numblaze.layers().top, null, { timeout: 5000 });
  await screenshot(page, 'paint-fade');
  const fading = await sameAsWhole(page, 'the question fading in');
  assert.ok(fading.layers.cover && fading.layers.cover[3] > 0 && fading.layers.cover[3] < 1,
    `the fading panel is the page's cover layer (${JSON.stringify(fading.layers)})`);
  await sameAsWholeFor(page, 600, 'the question fading in');
  await question(page);
  await sameAsWholeFor(page, 600, 'the bar running');
  await screenshot(page, 'paint-question');

  // Three lost lives; the last opens the fail panel.
  for (let lost = 1; lost <= 3; lost++) {
    const q = await question(page).catch(() => null);
    if (q === null) break;
    await tap(page, 'Wrong', { touch: true });
    await waitStore(page, 'Counter', lost);
    await sameAsWholeFor(page, 450, `life ${lost} lost`);
  }
  await page.waitForFunction(() => numblaze.rect('Failedpanel')?.active, null, { timeout: 5000 });
  await sameAsWholeFor(page, 900, 'the fail panel opening');
  await screenshot(page, 'paint-fail-panel');
  assert.equal(await store(page, 'Counter'), 3);
  assert.deepEqual(page.errors, []);
  await page.close();
});

// Every channel of every pixel in two pictures of one size: how many differ by more than `tol`,
// and by how much at most.
function compare(a, b, tol) {
  let over = 0, most = 0;
  for (let i = 0; i < a.px.length; i++) {
    if ((i & 3) === 3) continue;
    const d = Math.abs(a.px[i] - b.px[i]);
    most = Math.max(most, d);
    if (d > tol) over++;
  }
  return { over, most };
}

// The fade as the player sees it, the layers composed by the browser, against the same frame
// drawn on one canvas: the question's fade a third of the way in, on a stage-shaped window and
// on a phone at 3x (margins above and below, which take the panel too).
for (const [name, context] of [['450 x 800', {}], ['390 x 844 at 3x', PHONE]]) {
  test(`a question fading in looks as on one canvas (${name})`, async (t) => {
    const page = await openGame(browser, { context });
    if (!(await needScenes(t, page, 'MainMenu', 'Add'))) return page.close();
    await startMode(page, { touch: !!context.hasTouch });
    await page.waitForFunction(() => {
      const c = numblaze.layers().cover;
      return c && c[3] < 0.7;
    }, null, { timeout: 5000, polling: 'raf' });
    await page.evaluate(() => numblaze.hold(true));
    const layers = await page.evaluate(() => numblaze.layers());
    assert.ok(layers.top && layers.cover, `composed in layers (${JSON.stringify(layers)})`);
    const composed = await screenshot(page, `paint-fade-layers-${name.replace(/ /g, '')}`);
    await page.evaluate(() => numblaze.repaint({ layers: false }));
    assert.deepEqual(await page.evaluate(() => numblaze.layers()), { cover: null, top: false });
    const single = await screenshot(page, `paint-fade-one-canvas-${name.replace(/ /g, '')}`);
    await page.evaluate(() => { numblaze.repaint(); numblaze.hold(false); });
    assert.equal(composed.w, single.w);
    const { over, most } = compare(composed, single, 2);
    report(`fade composed in layers vs one canvas, ${name}: at most ${most} steps apart in a channel`);
    assert.equal(over, 0, `${over} channels differ by more than 2 steps (at most ${most})`);
    // The picture is the dimmed question, not a blank: the panel over it lets it through.
    assert.ok(distinct(composed) > 8, 'the question shows through the fading panel');
    await page.waitForFunction(() => !numblaze.layers().top, null, { timeout: 5000 });
    assert.deepEqual(page.errors, []);
    await page.close();
  });
}

// How many different colours a picture has (a few hundred pixels looked at).
function distinct(img) {
  const seen = new Set();
  for (let i = 0; i < img.px.length; i += 4 * 997) seen.add(img.px.readUInt32LE(i));
  return seen.size;
}

test('the share sheet opens and closes without a trace', async (t) => {
  // No Web Share: the game's own sheet.
  const page = await openGame(browser, { context: PHONE, init: () => { delete Navigator.prototype.share; } });
  if (!(await needScenes(t, page, 'MainMenu'))) return page.close();
  await waitScene(page, 'MainMenu');
  await page.waitForTimeout(300);
  await tap(page, 'OnAndroidTextSharingClick', { touch: true });
  await page.waitForFunction(() => numblaze.sheet() === 'open');
  await sameAsWholeFor(page, 300, 'the share sheet open');
  await screenshot(page, 'paint-share-sheet');
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => numblaze.sheet() === 'closed');
  await page.waitForTimeout(100);
  await sameAsWhole(page, 'the share sheet closed');
  await screenshot(page, 'paint-share-closed');
  assert.deepEqual(page.errors, []);
  await page.close();
});
