// Light on the battery: the page asks the browser for frames only while something moves.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { launch, needScenes, openGame, question, startMode, waitScene } from './lib.mjs';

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
