// A way out of a run in the page: P and Escape open and close the pause card, whose clock
// stands still; the browser's Back goes from a question to the menu, and from the menu on out
// of the game as usual. Pictures on a phone at 3x: the pause card, the level scene's reset
// card and a four-dice question.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { countColour, launch, needScenes, openGame, question, record, rect, scene, screenshot, startMode, store,
  tap, waitScene, waitStore } from './lib.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const active = (page, name) => page.waitForFunction((n) => numblaze.rect(n)?.active, name, { timeout: 5000 });
const inactive = (page, name) => page.waitForFunction((n) => !numblaze.rect(n)?.active, name, { timeout: 5000 });
test('P and Escape pause a question and its clock, Back goes to the menu', async (t) => {
  const page = await openGame(browser, { context: phone });
  if (!(await needScenes(t, page, 'MainMenu', 'Add'))) return page.close();
  await startMode(page, { touch: true });
  const asked = await question(page);
  await page.keyboard.press('p');
  await active(page, 'pausePanel');
  await page.waitForTimeout(6000);  // longer than the question's 5 s
  assert.equal(await store(page, 'Counter'), null, 'no time-out while paused');
  assert.equal(await page.evaluate(() => numblaze.sceneLoads()), asked, 'the same question waits');
  const img = await screenshot(page, 'phone-pause-card');
  const resume = await rect(page, 'resumeButton');
  const k = img.w / phone.viewport.width;  // the picture is in device pixels
  const box = { x: resume.client.x * k, y: resume.client.y * k, w: resume.client.w * k, h: resume.client.h * k };
  assert.ok(countColour(img, box, resume.image, 10) > box.w * box.h * 0.3, 'the resume button is drawn');
  await page.keyboard.press('Escape');
  await inactive(page, 'pausePanel');
  await page.keyboard.press('Escape');
  await active(page, 'pausePanel');
  await tap(page, 'resumeButton', { touch: true });
  await inactive(page, 'pausePanel');
  assert.equal(await page.evaluate(() => numblaze.sceneLoads()), asked, 'resumed on the same question');
  await waitStore(page, 'Counter', 1, 8000);  // its clock runs again, to its time-out

  const address = page.url();
  await page.goBack();
  await waitScene(page, 'MainMenu');
  assert.equal(page.url(), address, 'still on the game page');
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('the pause button, the reset card and four dice on a phone', async (t) => {
  const progress = record({ tutorial: 1, Score: 101, highscore: 101 });
  const page = await openGame(browser, { context: phone, seed: { 'numblaze.progress': progress } });
  if (!(await needScenes(t, page, 'MainMenu', 'Add', 'GamePlay'))) return page.close();
  await startMode(page, { touch: true });
  await question(page);
  assert.ok((await rect(page, 'pauseButton')).active, 'the HUD has its pause button');
  await screenshot(page, 'phone-four-dice');
  await tap(page, 'pauseButton', { touch: true });
  await active(page, 'pausePanel');
  await tap(page, 'pauseHome', { touch: true });
  await waitScene(page, 'MainMenu');
  assert.equal(await store(page, 'Score'), 101, 'home from the card keeps a live run');

  await tap(page, 'OpenScene', { touch: true });
  await waitScene(page, 'GamePlay');
  await tap(page, 'resetAsk', { touch: true });
  await active(page, 'resetConfirm');
  await screenshot(page, 'phone-reset-card');
  await tap(page, 'resetCancel', { touch: true });
  await inactive(page, 'resetConfirm');
  assert.equal(await store(page, 'highscore'), 101, 'cancel erases nothing');
  assert.equal(await scene(page), 'GamePlay');
  assert.deepEqual(page.errors, []);
  await page.close();
});
