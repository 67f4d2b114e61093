// Two tabs of one origin share the progress record: a write merges key by key (one tab's best
// never drops the other's), the page's storage event brings the other tab's saves into memory,
// and two tabs racing in one mode, answering at the same moment or one after the other, never
// lose a best either of them showed.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { URL, launch, needScenes, question, ready, startMode, store, tap, text, waitStore } from './lib.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

// Two pages in one context: one origin, one localStorage, as two tabs of one browser.
async function twoTabs() {
  const context = await browser.newContext({ viewport: { width: 450, height: 800 } });
  const tabs = [];
  for (let i = 0; i < 2; i++) {
    const page = await context.newPage();
    page.errors = [];
    page.on('pageerror', (e) => page.errors.push(String(e)));
    await page.goto(URL);
    await ready(page);
    tabs.push(page);
  }
  return { tabs, close: () => context.close() };
}

const stored = (page) => page.evaluate(() => {
  const r = localStorage.getItem('numblaze.progress');
  return r ? JSON.parse(r).payload : {};
});
const shownBest = async (page) => Number(await text(page, 'highScoreText')) || 0;

test('one tab\'s best never drops the other\'s, and each sees the other\'s saves', async (t) => {
  const { tabs: [a, b], close } = await twoTabs();
  if (!(await needScenes(t, a, 'MainMenu', 'Add', 'DoubleIT'))) return close();
  await startMode(a);
  await startMode(b, { play: 'onPlay2X', scene: 'DoubleIT' });
  let qa = await question(a), qb = await question(b);
  for (let i = 0; i < 2; i++) {
    await tap(a, 'Right');
    await tap(b, 'Right');
    qa = await question(a, qa);
    qb = await question(b, qb);
  }
  await waitStore(a, 'highscore', 2);
  await waitStore(b, 'highscore1', 8);  // four points a right answer in the doubling mode
  const record = await stored(a);
  assert.equal(record.highscore, 2, 'the sum mode\'s best is kept');
  assert.equal(record.highscore1, 8, 'the doubling mode\'s best is kept');
  // Neither tab wrote the other's key: each has it from the other's save (the storage event).
  await waitStore(a, 'highscore1', 8);
  await waitStore(b, 'highscore', 2);
  assert.deepEqual([...a.errors, ...b.errors], []);
  await close();
});

test('two tabs racing in one mode never lose a best either showed', async (t) => {
  const { tabs, close } = await twoTabs();
  if (!(await needScenes(t, tabs[0], 'MainMenu', 'Add'))) return close();
  for (const tab of tabs) await startMode(tab);
  // A seeded order of moves, printed so a failure can be replayed.
  let seed = Number(process.env.NUMBLAZE_TABS_SEED) || (Date.now() % 100000);
  const next = () => { seed = (seed * 48271) % 2147483647; return seed; };
  const startSeed = seed;
  const loads = [await question(tabs[0]), await question(tabs[1])];
  let shown = 0;
  const rounds = 10;
  for (let round = 0; round < rounds; round++) {
    // Both at the same moment, or one then the other; now and then a wrong answer.
    const answer = () => (next() % 6 === 0 ? 'Wrong' : 'Right');
    const move = next() % 3;
    if (move === 0) await Promise.all(tabs.map((tab) => tap(tab, answer())));
    else await tap(tabs[move - 1], answer());
    for (let i = 0; i < 2; i++) {
      if (move !== 0 && move - 1 !== i) continue;
      // The next question, or the fail panel after a third lost life: then a retry.
      await tabs[i].waitForFunction((prev) => {
        const p = numblaze.rect('Failedpanel');
        return (p && p.active) || numblaze.sceneLoads() > prev;
      }, loads[i], { timeout: 8000 });
      if (await tabs[i].evaluate(() => { const p = numblaze.rect('Failedpanel'); return p && p.active; })) {
        await tap(tabs[i], 'onretry');
      }
      loads[i] = await question(tabs[i], loads[i]);
    }
    for (const tab of tabs) shown = Math.max(shown, await shownBest(tab));
    const kept = (await stored(tabs[0])).highscore ?? 0;
    assert.ok(kept >= shown, `round ${round} (seed ${startSeed}): the record keeps best ${kept}, a tab showed ${shown}`);
  }
  assert.ok(shown > 0, 'nobody scored');
  console.log(`two tabs: ${rounds} rounds (seed ${startSeed}), best kept ${(await stored(tabs[0])).highscore}`);
  assert.deepEqual([...tabs[0].errors, ...tabs[1].errors], []);
  await close();
});
