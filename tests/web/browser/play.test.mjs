// Playing in the page: a right answer scores and is still there after a reload; a wrong
// answer and a time-out each cost a life; the third lost life opens the fail panel, from which
// a test video continues the run.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import {
  countColour, distinctColours, launch, needScenes, openGame, question, ready, record, rect, screenshot,
  startMode, store, tap, tapRef, text, waitScene, waitStore,
} from './lib.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

test('a right answer scores, and the score is there after a reload', async (t) => {
  const page = await openGame(browser);
  if (!(await needScenes(t, page, 'MainMenu', 'Add'))) return page.close();
  await startMode(page);
  const q = await question(page);

  // What must be visible on a question: the numbers in their label colour on the cards.
  const img = await screenshot(page, 'question');
  assert.ok(distinctColours(img) > 20, 'the canvas is not blank');
  for (const name of ['RightText', 'Wrongtext']) {
    const r = await rect(page, name);
    assert.ok(r.active && r.text && (await text(page, name)), `${name} shows a number`);
    assert.ok(countColour(img, r.client, r.text, 30) > 30, `${name}: digits in the label colour`);
    assert.ok(countColour(img, r.client, r.image, 8) > r.client.w * r.client.h * 0.3, `${name}: its card`);
  }

  await tap(page, 'Right');
  await waitStore(page, 'Score', 1);
  await waitStore(page, 'highscore', 1);
  await question(page, q);

  await page.reload();
  await ready(page);
  await waitScene(page, 'MainMenu');
  assert.equal(await store(page, 'Score'), 1);
  assert.equal(await store(page, 'highscore'), 1);
  assert.equal(await text(page, 'highScoreText'), '1', 'the menu shows the best score');
  // And the record in localStorage is the game's own format.
  const saved = await page.evaluate(() => JSON.parse(localStorage.getItem('numblaze.progress')));
  assert.equal(saved.version, 1);
  assert.equal(saved.payload.Score, 1);
  assert.match(saved.checksum, /^[0-9a-f]{8}$/);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('a wrong answer and a time-out cost lives, and the third opens the fail panel', async (t) => {
  const page = await openGame(browser);
  if (!(await needScenes(t, page, 'MainMenu', 'Add'))) return page.close();
  await startMode(page);
  const q1 = await question(page);
  const lives = async () => {
    const shown = [];
    for (let i = 0; i < 3; i++) shown.push((await rect(page, `chance${i}`))?.active ?? null);
    return shown;
  };
  const before = await lives();

  await tap(page, 'Wrong');
  await waitStore(page, 'Counter', 1);
  assert.equal(await store(page, 'Score'), null, 'no points for a wrong answer');
  assert.ok((await page.evaluate(() => numblaze.sounds())).includes('buzz'), 'the buzz sounded');
  const q2 = await question(page, q1);

  // The time bar runs out (5 s in this mode) with no answer.
  const waited = Date.now();
  await waitStore(page, 'Counter', 2, 12000);
  assert.ok(Date.now() - waited > 3000, 'the time-out took the time of the bar');
  const q3 = await question(page, q2);
  const after2 = await lives();
  if (before.every((v) => v !== null)) assert.notDeepEqual(after2, before, 'the life icons changed');

  await tap(page, 'Wrong');
  await waitStore(page, 'Counter', 3);
  await page.waitForFunction(() => numblaze.rect('Failedpanel')?.active, null, { timeout: 5000 });
  const img = await screenshot(page, 'fail-panel');
  const title = await rect(page, 'FailTitle');
  assert.ok(title.active && countColour(img, title.client, title.text, 30) > 30, 'the fail panel shows its title');
  for (const name of ['onretry', 'onHome']) assert.ok((await rect(page, name)).active, `${name} is offered`);

  await tap(page, 'onretry');
  await page.waitForFunction(() => numblaze.store('Counter') === null);
  await question(page, q3);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('out of lives, a test video continues the run with its score', async (t) => {
  const page = await openGame(browser, { seed: { 'numblaze.progress': record({ Counter: 2, Score: 4, tutorial: 1 }) } });
  if (!(await needScenes(t, page, 'MainMenu', 'Add'))) return page.close();
  await waitScene(page, 'MainMenu');
  await tap(page, 'onPlay');
  await waitScene(page, 'Add');
  const q = await question(page);
  await tap(page, 'Wrong');
  await page.waitForFunction(() => numblaze.rect('Failedpanel')?.active, null, { timeout: 5000 });
  // The continue button starts with the panel (a frame later) and comes alive once the test
  // video has loaded.
  const shown = await page.evaluate(() => numblaze.frames());
  await page.waitForFunction((f) => numblaze.frames() > f + 2, shown);
  await page.waitForFunction(() => numblaze.rect('RewardedAdsButton').interactable, null, { timeout: 8000 });
  await tap(page, 'RewardedAdsButton');
  await page.waitForTimeout(500);
  const during = await screenshot(page, 'test-video');
  assert.ok(distinctColours(during) > 3);
  await tapRef(page, 360, 640);  // the video takes every tap; the panel behind sees none
  assert.equal(await store(page, 'Counter'), 3);
  await page.waitForFunction(() => numblaze.store('Counter') === null, null, { timeout: 10000 });
  await question(page, q);
  assert.equal(await store(page, 'Score'), 4, 'the run goes on with its score');
  assert.deepEqual(page.errors, []);
  await page.close();
});
