// The daily challenge in the browser asks what numblaze-sim and the desktop game ask: the
// three dates pinned in tests/scenarios/daily_golden.nbs, read from that script and checked
// question by question in the page, with the page's clock standing on each date.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launch, needScenes, openGame, rect, screenshot, tap, text, waitScene } from './lib.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const golden = readFileSync(join(here, '..', '..', 'scenarios', 'daily_golden.nbs'), 'utf8');

// The script's tokens: words, and "quoted strings" with spaces in them.
function tokens(line) {
  const out = [];
  const re = /"((?:[^"\\]|\\.)*)"|(\S+)/g;
  let m;
  while ((m = re.exec(line))) out.push(m[1] !== undefined ? m[1] : m[2]);
  return out;
}

// Each date and the expectations of each of its questions, in order.
function pinnedDates(script) {
  const dates = [];
  let question = {};
  for (const raw of script.split('\n')) {
    const line = raw.replace(/#.*/, '').trim();
    if (!line) continue;
    const t = tokens(line);
    if (t[0] === 'date') dates.push({ date: t[1], questions: [] });
    else if (t[0] === 'expect' && t[1] === 'text' && t[3] === '=') question[t[2]] = t[4];
    else if (t[0] === 'expect' && t[1] === 'pos' && t[3] === '=') question.pos = t.slice(4, 6).map(Number);
    else if (t[0] === 'expect' && t[1] === 'dice' && t[2] === '=') question.dice = t.slice(3).map((d) => d.split(' ').map(Number));
    else if (t[0] === 'tap' && t[1] === 'Right') {
      dates.at(-1).questions.push(question);
      question = {};
    }
  }
  return dates;
}

// The page's clock stands at noon of the date (local time), as `date` sets the runner's.
function clockAt(day) {
  return `(() => {
    const fixed = new Date(${JSON.stringify(day + 'T12:00:00')}).getTime();
    const Real = Date;
    class Fixed extends Real {
      constructor(...a) { if (a.length === 0) super(fixed); else super(...a); }
      static now() { return fixed; }
    }
    window.Date = Fixed;
  })();`;
}

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

const dates = pinnedDates(golden);

test('the pinned script holds three dates of fifteen questions', () => {
  assert.deepEqual(dates.map((d) => d.date), ['2026-12-24', '2027-02-28', '2028-02-29']);
  for (const d of dates) assert.equal(d.questions.length, 15, d.date);
});

for (const { date, questions } of dates) {
  test(`the daily questions of ${date} are the pinned ones`, async (t) => {
    const page = await openGame(browser, { init: clockAt(date) });
    if (!(await needScenes(t, page, 'MainMenu', 'Daily'))) return page.close();
    await waitScene(page, 'MainMenu');
    await tap(page, 'onDaily');
    await waitScene(page, 'Daily');
    await page.waitForFunction(() => numblaze.text('dateText') !== '');
    assert.equal(await text(page, 'dateText'), date);
    for (let i = 0; i < questions.length; i++) {
      const q = questions[i];
      await page.waitForFunction((n) => numblaze.text('progressText') === `QUESTION ${n} OF 15`
        && numblaze.rect('Right').interactable !== false, i + 1);
      await page.waitForFunction(() => numblaze.dice().length > 0);
      const where = `${date} question ${i + 1}`;
      assert.equal(await text(page, 'ModeName'), q.ModeName, where);
      assert.equal(await text(page, 'RightText'), q.RightText, where);
      assert.equal(await text(page, 'Wrongtext'), q.Wrongtext, where);
      const r = await rect(page, 'RightText');
      assert.deepEqual([r.x + r.w / 2, r.y + r.h / 2], q.pos, where);
      const dice = await page.evaluate(() => numblaze.dice());
      assert.equal(dice.length, q.dice.length, where);
      dice.forEach((d, k) => {
        const [x, y, face, width] = q.dice[k];
        assert.equal(d.face, face, `${where}, die ${k + 1}`);
        // Printed with 6 significant digits: equal within the last one.
        assert.ok(Math.abs(d.x - x) < 5e-5 * Math.max(1, Math.abs(x)) + 1e-6, `${where}, die ${k + 1} x ${d.x} vs ${x}`);
        assert.ok(Math.abs(d.y - y) < 5e-5 * Math.max(1, Math.abs(y)) + 1e-6, `${where}, die ${k + 1} y ${d.y} vs ${y}`);
        assert.ok(Math.abs(d.width - width) < 1e-4, where);
      });
      if (i === 2 && date === dates[0].date) await screenshot(page, 'daily-question');
      await tap(page, 'Right');
    }
    await page.waitForFunction(() => numblaze.rect('dailyResult').active);
    assert.equal(await text(page, 'resultScore'), '15/15');
    if (date === dates[0].date) await screenshot(page, 'daily-result');
    assert.deepEqual(page.errors, []);
    await page.close();
  });
}
