// Progress in localStorage: a record the game wrote is read back; a damaged one is kept under a
// second key and reported in the page; a full storage keeps the game going and says so.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import {
  launch, needScenes, openGame, question, record, rect, sealed, startMode, store, tap, text, waitScene, waitStore,
} from './lib.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

const notices = (page) => page.evaluate(() =>
  [...document.querySelectorAll('#notices .notice')].map((n) => ({ kind: n.dataset.kind, text: n.textContent })));

test('a record written outside the game with the same checksum is read', async (t) => {
  const page = await openGame(browser, {
    seed: { 'numblaze.progress': record({ highscore: 42, highscore1: 7, Score: 3 }) },
  });
  if (!(await needScenes(t, page, 'MainMenu'))) return page.close();
  await waitScene(page, 'MainMenu');
  assert.equal(await store(page, 'highscore'), 42);
  assert.equal(await text(page, 'highScoreText'), '42');
  assert.equal(await text(page, 'highScoreText2X'), '7');
  assert.deepEqual(await notices(page), []);
  await page.close();
});

for (const [name, stored, says] of [
  ['damaged JSON', '{"version":1,"checksum":"0badf00d","payload":{"Score":', 'could not be read'],
  ['a wrong checksum', record({ highscore: 42 }).replace('"highscore":42', '"highscore":43'), 'checksum'],
  ['a newer version', record({ highscore: 42 }, 9), 'newer version'],
  ['an out-of-range value', sealed('{"highscore":4294967296}'), 'value'],
]) {
  test(`a record with ${name} is kept aside and reported`, async () => {
    const page = await openGame(browser, { seed: { 'numblaze.progress': stored } });
    assert.equal(await store(page, 'highscore'), null, 'the game starts fresh');
    const shown = await notices(page);
    assert.equal(shown.length, 1);
    assert.equal(shown[0].kind, 'kept-aside');
    assert.match(shown[0].text, new RegExp(says));
    const aside = await page.evaluate(() =>
      Object.keys(localStorage).filter((k) => k.startsWith('numblaze.progress.damaged.')));
    assert.equal(aside.length, 1);
    assert.match(aside[0], /^numblaze\.progress\.damaged\.\d{13}$/);
    assert.ok(shown[0].text.includes(aside[0]), 'the notice names the key');
    assert.equal(await page.evaluate((k) => localStorage.getItem(k), aside[0]), stored, 'kept whole');
    await page.close();
  });
}

test('a full storage keeps the game playing from memory and says so', async (t) => {
  const page = await openGame(browser);
  if (!(await needScenes(t, page, 'MainMenu', 'Add'))) return page.close();
  // Fill this origin's storage until the browser refuses.
  const filled = await page.evaluate(() => {
    let size = 1 << 20, n = 0;
    const chunk = (k) => 'x'.repeat(k);
    while (size >= 1) {
      try { localStorage.setItem('filler' + n, chunk(size)); n++; } catch (e) { size >>= 1; }
    }
    return n;
  });
  assert.ok(filled > 0);
  await startMode(page);
  await waitStore(page, 'tutorial', 1);
  await page.waitForSelector('#notices [data-kind="not-saving"]');
  assert.match((await notices(page))[0].text, /not being saved/);
  // The notice holds the game: no game time passes until its OK.
  const held = await page.evaluate(() => numblaze.frames());
  const bar = (await rect(page, 'timeBar')).w;
  await page.waitForFunction((f) => numblaze.frames() > f + 20, held);
  assert.equal((await rect(page, 'timeBar')).w, bar, 'the clock waits under the notice');
  await page.click('#notices [data-kind="not-saving"] button');
  const q1 = await question(page);
  await tap(page, 'Right');
  await waitStore(page, 'Score', 1);  // in memory
  await question(page, q1);
  assert.equal(await page.evaluate(() => localStorage.getItem('numblaze.progress')), null);

  // Room again: the next change saves everything, and the page says so.
  await page.evaluate(() => { for (const k of Object.keys(localStorage)) if (k.startsWith('filler')) localStorage.removeItem(k); });
  await tap(page, 'Right');
  await waitStore(page, 'Score', 2);
  await page.waitForSelector('#notices [data-kind="saving-again"]');
  const saved = await page.evaluate(() => JSON.parse(localStorage.getItem('numblaze.progress')).payload);
  assert.equal(saved.Score, 2);
  assert.equal(saved.tutorial, 1);
  await page.close();
});
