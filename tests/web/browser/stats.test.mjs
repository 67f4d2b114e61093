// The Stats screen in the browser: after a practice round its row, the histogram of answer
// times drawn on the canvas by the page's painter, the screen said in words, and the export card.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { countColour, launch, needScenes, openGame, question, rect, screenshot, startMode, tap, text, waitScene } from './lib.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

const SKY = [0x5c / 255, 0xc8 / 255, 0xff / 255];

test('stats after a practice round: its row, the answer times drawn, the words said, the export card', async (t) => {
  const page = await openGame(browser);
  if (!(await needScenes(t, page, 'MainMenu', 'Practice', 'Stats'))) return page.close();
  await waitScene(page, 'MainMenu');
  await tap(page, 'onStats');
  await waitScene(page, 'Stats');
  await page.waitForFunction(() => numblaze.text('statsEmptyTitle') === 'NOTHING YET');

  // Three right answers and a miss, without the clock, then home through the pause card.
  await tap(page, 'onPractice');
  await waitScene(page, 'Practice');
  for (let i = 1; i <= 4; i++) {
    await page.waitForFunction((n) => numblaze.text('progressText') === `${n} of 10`, i);
    await tap(page, i === 3 ? 'Wrong' : 'Right');
    if (i === 3) {
      await page.waitForFunction(() => numblaze.rect('workedPanel').active);
      await tap(page, 'goOn');
    }
  }
  await page.waitForFunction(() => numblaze.text('progressText') === '5 of 10');
  await tap(page, 'pauseButton');
  await page.waitForFunction(() => numblaze.rect('pauseHome').active);
  await tap(page, 'pauseHome');
  await waitScene(page, 'MainMenu');
  await tap(page, 'onStats');
  await waitScene(page, 'Stats');
  await page.waitForFunction(() => numblaze.text('statsPracticePLAYS') === '1');
  assert.equal(await text(page, 'statsPracticeRIGHT'), '75 %');
  assert.equal(await text(page, 'statsPracticeBEST'), '3');
  await page.waitForFunction(() => numblaze.said().some((s) => s.startsWith('Stats. 1 play. Practice: 1 session, best 3, 75 percent right')));

  // The bars: the histogram's colour inside its card, none just below it.
  await page.waitForTimeout(300);
  const img = await screenshot(page, 'stats-practice');
  const card = (await rect(page, 'statsTimes')).client;
  const scale = img.w / 450;
  const box = { x: card.x * scale, y: card.y * scale, w: card.w * scale, h: card.h * scale };
  assert.ok(countColour(img, box, SKY) > 40, 'the answer times are drawn');
  assert.equal(countColour(img, { x: box.x, y: box.y + box.h + 3, w: box.w, h: 12 * scale }, SKY), 0, 'inside their card');

  await tap(page, 'onExport');
  await page.waitForFunction(() => numblaze.rect('exportPanel').active);
  assert.ok((await text(page, 'exportMessage')).length > 0, 'the card says what became of the file');
  await tap(page, 'exportDone');
  await page.waitForFunction(() => !numblaze.rect('exportPanel').active);
  assert.deepEqual(page.errors, []);
  await page.close();
});

const AMBER = [0xff / 255, 0xb6 / 255, 0x27 / 255];

test('stats after two runs: the chart line drawn between its dots on the canvas', async (t) => {
  const page = await openGame(browser);
  if (!(await needScenes(t, page, 'MainMenu', 'Add', 'Stats'))) return page.close();
  // Two sum runs: two right answers then three wrong ones, and one right then three wrong.
  for (const rights of [2, 1]) {
    await startMode(page);
    let load = await question(page);
    for (let i = 0; i < rights + 3; i++) {
      await tap(page, i < rights ? 'Right' : 'Wrong');
      if (i < rights + 2) load = await question(page, load);
    }
    await page.waitForFunction(() => numblaze.rect('Failedpanel')?.active);
    await tap(page, 'onHome');
    await waitScene(page, 'MainMenu');
  }
  await tap(page, 'onStats');
  await waitScene(page, 'Stats');
  await page.waitForFunction(() => numblaze.text('statsAddPLAYS') === '2');
  assert.equal(await text(page, 'statsAddBEST'), '2');
  await page.waitForTimeout(300);
  const img = await screenshot(page, 'stats-runs');
  const scale = img.w / 450;
  const px = (r) => ({ x: r.x * scale, y: r.y * scale, w: r.w * scale, h: r.h * scale });
  const chart = px((await rect(page, 'statsChart')).client);
  assert.ok(countColour(img, chart, AMBER) > 40, 'the chart is drawn');
  // Halfway between the two dots: the line.
  const a = (await rect(page, 'statsChartDot0')).client, b = (await rect(page, 'statsChartDot1')).client;
  const mid = { x: ((a.cx + b.cx) / 2 - 4) * scale, y: ((a.cy + b.cy) / 2 - 4) * scale, w: 8 * scale, h: 8 * scale };
  assert.ok(countColour(img, mid, AMBER, 40) > 0, 'a line joins the dots');
  assert.deepEqual(page.errors, []);
  await page.close();
});
