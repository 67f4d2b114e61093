// The play history in the browser: a level's answer goes into its own record beside the
// progress and is there after a reload; a damaged history is kept aside and said, and the
// progress is untouched; the Stats screen's export is offered as a download of the CSV.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { launch, needScenes, openGame, record, store, tap, text, waitScene } from './lib.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

const notices = (page) => page.evaluate(() =>
  [...document.querySelectorAll('#notices .notice')].map((n) => ({ kind: n.dataset.kind, text: n.textContent })));
const history = (page) => page.evaluate(() => {
  const t = localStorage.getItem('numblaze.history');
  return t === null ? null : JSON.parse(t);
});

// From the menu, level 1 answered right: a play recorded.
async function answerFirstLevel(page) {
  await waitScene(page, 'MainMenu');
  await tap(page, 'OpenScene');
  await waitScene(page, 'GamePlay');
  await page.waitForFunction(() => numblaze.rect('Right').active);
  await tap(page, 'Right');
  await page.waitForFunction(() => numblaze.store('Levels') === 2);
}

test('a level answered is kept in the history and read back after a reload', async (t) => {
  const page = await openGame(browser);
  if (!(await needScenes(t, page, 'MainMenu', 'GamePlay'))) return page.close();
  await answerFirstLevel(page);
  let kept = await history(page);
  assert.equal(kept.version, 1);
  assert.equal(kept.payload.records.length, 1);
  assert.equal(kept.payload.records[0].mode, 'GamePlay');
  assert.equal(kept.payload.records[0].marks, 'R');
  assert.equal(kept.payload.records[0].score, 1);
  assert.match(kept.payload.records[0].started, /^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d$/);
  await page.reload();
  await page.waitForFunction(() => window.numblaze && window.numblaze.ready);
  kept = await history(page);
  assert.equal(kept.payload.records.length, 1, 'still there');
  assert.deepEqual(await notices(page), []);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('a damaged history is kept aside and said; the progress stays', async (t) => {
  const damaged = '{"version":1,"checksum":"0badf00d","payload":{"records":[';
  const page = await openGame(browser, {
    seed: { 'numblaze.progress': record({ highscore: 42 }), 'numblaze.history': damaged },
  });
  if (!(await needScenes(t, page, 'MainMenu'))) return page.close();
  await waitScene(page, 'MainMenu');
  assert.equal(await store(page, 'highscore'), 42, 'the progress is read as it was');
  const shown = await notices(page);
  assert.equal(shown.length, 1);
  assert.equal(shown[0].kind, 'kept-aside');
  assert.match(shown[0].text, /play history could not be read/);
  assert.match(shown[0].text, /progress is not affected/);
  const aside = await page.evaluate(() =>
    Object.keys(localStorage).filter((k) => k.startsWith('numblaze.history.damaged.')));
  assert.equal(aside.length, 1);
  assert.ok(shown[0].text.includes(aside[0]), 'the notice names the key');
  assert.equal(await page.evaluate((k) => localStorage.getItem(k), aside[0]), damaged, 'kept whole');
  assert.equal(await page.evaluate(() => localStorage.getItem('numblaze.history')), null);
  await page.close();
});

test('the export is a download of the history as CSV', async (t) => {
  const page = await openGame(browser, { context: { acceptDownloads: true } });
  if (!(await needScenes(t, page, 'MainMenu', 'GamePlay', 'Stats'))) return page.close();
  await answerFirstLevel(page);
  await page.reload();
  await page.waitForFunction(() => window.numblaze && window.numblaze.ready);
  await waitScene(page, 'MainMenu');
  await tap(page, 'onStats');
  await waitScene(page, 'Stats');
  const download = page.waitForEvent('download');
  await tap(page, 'onExport');
  const file = await download;
  assert.equal(file.suggestedFilename(), 'history.csv');
  await page.waitForFunction(() => numblaze.rect('exportPanel').active);
  assert.match(await text(page, 'exportMessage'), /Downloaded as history\.csv/);
  const [offered] = await page.evaluate(() => numblaze.downloads());
  assert.equal(offered.mime, 'text/csv');
  const lines = offered.content.trim().split(/\r?\n/);
  assert.equal(lines.length, 2, 'a header and the one level run');
  assert.match(lines[1], /GamePlay/);
  assert.deepEqual(page.errors, []);
  await page.close();
});
