// Sharing from the menu's share button: Web Share with the invitation and the link where the
// browser has it (called within the click), else the game's own sheet that copies both. The
// link is the page's own address, unless the page's config names a store link.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import {
  INVITATION, STORE_LINK, URL, countColour, launch, needScenes, openGame, rect, screenshot, tap, tapRef, waitScene,
} from './lib.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

const sheet = (page) => page.evaluate(() => numblaze.sheet());

test('without Web Share, the Share Via sheet copies the invitation and the link', async (t) => {
  const page = await openGame(browser, {
    context: { permissions: ['clipboard-read', 'clipboard-write'] },
    // This browser may have Web Share; take it away to see the fallback.
    init: () => { delete Navigator.prototype.share; delete Navigator.prototype.canShare; },
  });
  if (!(await needScenes(t, page, 'MainMenu'))) return page.close();
  await waitScene(page, 'MainMenu');
  assert.equal(await page.evaluate(() => typeof navigator.share), 'undefined');
  await tap(page, 'OnAndroidTextSharingClick');
  await page.waitForFunction(() => numblaze.sheet() === 'open');
  const img = await screenshot(page, 'share-sheet');
  // The sheet (backends/common, as on the desktop): a dark card over the dimmed menu, from y
  // 596 to 1160 in reference units; between its copy and close buttons it is plain card while
  // nothing was copied yet.
  const a = await page.evaluate(() => numblaze.refToClient(60, 994));
  const b = await page.evaluate(() => numblaze.refToClient(660, 1084));
  const gap = { x: a.x, y: a.y, w: b.x - a.x, h: b.y - a.y };
  assert.ok(countColour(img, gap, [0x28 / 255, 0x32 / 255, 0x59 / 255], 4) > 0.95 * gap.w * gap.h);

  await tapRef(page, 360, 946);  // "Copy invitation and link"
  await page.waitForFunction(() => numblaze.sheet() === 'copied');
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), INVITATION + URL);
  await screenshot(page, 'share-copied');

  await tapRef(page, 360, 300);  // beside the sheet
  await page.waitForFunction(() => numblaze.sheet() === 'closed');
  assert.equal(await page.evaluate(() => numblaze.scene()), 'MainMenu');
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('with Web Share, the click itself shares the invitation, its title and the link', async (t) => {
  const page = await openGame(browser, {
    init: () => {
      window.shared = [];
      Navigator.prototype.canShare = () => true;
      Navigator.prototype.share = function (data) {
        // Web Share needs the player's gesture: record whether it was still there.
        window.shared.push({ data, active: navigator.userActivation.isActive });
        return Promise.resolve();
      };
    },
  });
  if (!(await needScenes(t, page, 'MainMenu'))) return page.close();
  await waitScene(page, 'MainMenu');
  await tap(page, 'OnAndroidTextSharingClick');
  await page.waitForFunction(() => window.shared.length === 1);
  const [call] = await page.evaluate(() => window.shared);
  assert.equal(call.active, true, 'called within the click');
  assert.deepEqual(call.data, { title: 'TITLE', text: INVITATION, url: URL });
  assert.equal(await sheet(page), 'closed');

  // Two clicks, two requests.
  await tap(page, 'OnAndroidTextSharingClick');
  await page.waitForFunction(() => window.shared.length === 2);
  await page.close();
});

test('a refused Web Share falls back to the sheet; a dismissed one does nothing', async (t) => {
  const page = await openGame(browser, {
    init: () => {
      window.answer = 'NotAllowedError';
      Navigator.prototype.canShare = () => true;
      Navigator.prototype.share = () => Promise.reject(new DOMException('no', window.answer));
    },
  });
  if (!(await needScenes(t, page, 'MainMenu'))) return page.close();
  await waitScene(page, 'MainMenu');
  await page.evaluate(() => { window.answer = 'AbortError'; });
  await tap(page, 'OnAndroidTextSharingClick');
  await page.waitForTimeout(300);
  assert.equal(await sheet(page), 'closed', 'the player closed the system sheet');
  await page.evaluate(() => { window.answer = 'NotAllowedError'; });
  await tap(page, 'OnAndroidTextSharingClick');
  await page.waitForFunction(() => numblaze.sheet() === 'open');
  const card = await rect(page, 'OnAndroidTextSharingClick');
  assert.ok(card.active);
  await page.close();
});

test('a store link in the page config is what the invitation links to', async (t) => {
  const context = await browser.newContext({ viewport: { width: 450, height: 800 }, serviceWorkers: 'block' });
  // The page as served, with a store link added to its config block.
  await context.route((u) => u.pathname === '/' || u.pathname === '/index.html', async (route) => {
    const response = await route.fetch();
    const body = (await response.text()).replace(
      /(id="numblaze-config">)([\s\S]*?)(<\/script>)/,
      (m, open, json, close) => open + JSON.stringify({ ...JSON.parse(json), storeLink: STORE_LINK }) + close);
    assert.notEqual(body.indexOf(STORE_LINK), -1, 'the config block was found');
    await route.fulfill({ response, body });
  });
  await context.addInitScript(() => {
    window.shared = [];
    Navigator.prototype.canShare = () => true;
    Navigator.prototype.share = (data) => { window.shared.push(data); return Promise.resolve(); };
  });
  const page = await context.newPage();
  await page.goto(URL);
  await page.waitForFunction(() => window.numblaze && numblaze.ready, null, { timeout: 15000 });
  if (!(await needScenes(t, page, 'MainMenu'))) return context.close();
  await waitScene(page, 'MainMenu');
  await tap(page, 'OnAndroidTextSharingClick');
  await page.waitForFunction(() => window.shared.length === 1);
  assert.deepEqual(await page.evaluate(() => window.shared[0]), { title: 'TITLE', text: INVITATION, url: STORE_LINK });
  await context.close();
});
