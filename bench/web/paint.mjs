// What the browser build costs while it runs: the share of the main thread it keeps busy and
// the animation frames it asks for, on an idle menu and on a running question, as a 390 x 844
// phone at 3x, at full speed and with the CPU slowed 4x; the frame rate of a running question on
// an 820 x 1180 tablet at 2x with the CPU slowed 4x; and the same over a question's first second,
// while its fade repaints the stage every frame. All through Chromium's DevTools protocol: busy time is
// the growth of the renderer's TaskDuration metric over a window of wall time, frames are the
// page's requestAnimationFrame callbacks (counted by a wrapper installed before the page's own
// scripts). Every figure is the median of RUNS windows, each in a fresh page. Run by
// scripts/bench-web.sh --paint; a benchmark, not a test.
import { launch, question, report, startMode, tap, waitScene } from '../../tests/web/browser/lib.mjs';

const URL = process.env.NUMBLAZE_URL;
const RUNS = Number(process.env.NUMBLAZE_RUNS || 5);
const WINDOW_MS = Number(process.env.NUMBLAZE_WINDOW_MS || 3000);
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const TABLET = { viewport: { width: 820, height: 1180 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// Counts what the page asks of requestAnimationFrame, and when each callback ran.
function countFrames() {
  const seen = { requests: 0, callbacks: [] };
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (f) => {
    seen.requests++;
    return request((t) => {
      seen.callbacks.push(performance.now());
      f(t);
    });
  };
  window.__frames = seen;
}

async function openPage(browser, profile) {
  const context = await browser.newContext(profile);
  const page = await context.newPage();
  await page.addInitScript(countFrames);
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable', { timeDomain: 'timeTicks' });
  await page.goto(URL);
  await page.waitForFunction(() => window.numblaze && numblaze.ready, null, { timeout: 30000 });
  page.cdp = cdp;
  page.done = () => context.close();
  return page;
}

async function metrics(page) {
  const { metrics: list } = await page.cdp.send('Performance.getMetrics');
  const m = Object.fromEntries(list.map((x) => [x.name, x.value]));
  const frames = await page.evaluate(() => ({ requests: __frames.requests, callbacks: __frames.callbacks.length,
    presents: numblaze.presents() }));
  return { task: m.TaskDuration, at: m.Timestamp, ...frames };
}

// One window of `ms` on the page as it stands, the CPU slowed `slowdown` times all along.
async function measure(page, slowdown, ms = WINDOW_MS) {
  await page.cdp.send('Emulation.setCPUThrottlingRate', { rate: slowdown });
  const a = await metrics(page);
  await page.waitForTimeout(ms);
  const b = await metrics(page);
  await page.cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  const seconds = b.at - a.at;
  return {
    busy: (100 * (b.task - a.task)) / seconds,
    requests: (b.requests - a.requests) / seconds,
    fps: (b.callbacks - a.callbacks) / seconds,
    presents: (b.presents - a.presents) / seconds,
  };
}

async function idleMenu(browser, profile, slowdown) {
  const page = await openPage(browser, profile);
  await waitScene(page, 'MainMenu');
  await page.waitForTimeout(1000);  // the menu's first frames and the fonts are in
  const m = await measure(page, slowdown);
  await page.done();
  return m;
}

// A question of the addition mode just faded in, its time bar (5 s) running.
async function runningQuestion(browser, profile, slowdown) {
  const page = await openPage(browser, profile);
  await startMode(page, { touch: true });
  await question(page);
  const m = await measure(page, slowdown);
  await page.done();
  return m;
}

// A question's first second: its fade (1.3 s) over the question, which repaints the stage.
async function fadingQuestion(browser, profile, slowdown) {
  const page = await openPage(browser, profile);
  await startMode(page, { touch: true });
  await question(page);
  const loads = await page.evaluate(() => numblaze.sceneLoads());
  await tap(page, 'Right', { touch: true });
  await page.waitForFunction((n) => numblaze.sceneLoads() > n, loads, { timeout: 10000 });
  const m = await measure(page, slowdown, 1000);
  await page.done();
  return m;
}

const cases = [
  { label: 'idle menu, phone 390 x 844 at 3x, CPU 1x', run: idleMenu, profile: PHONE, slowdown: 1 },
  { label: 'idle menu, phone 390 x 844 at 3x, CPU 4x slower', run: idleMenu, profile: PHONE, slowdown: 4 },
  { label: 'running question, phone 390 x 844 at 3x, CPU 1x', run: runningQuestion, profile: PHONE, slowdown: 1 },
  { label: 'running question, phone 390 x 844 at 3x, CPU 4x slower', run: runningQuestion, profile: PHONE, slowdown: 4 },
  { label: 'running question, tablet 820 x 1180 at 2x, CPU 4x slower', run: runningQuestion, profile: TABLET, slowdown: 4 },
  { label: 'question fading in (its first second), phone 390 x 844 at 3x, CPU 1x', run: fadingQuestion, profile: PHONE,
    slowdown: 1 },
  { label: 'question fading in (its first second), tablet 820 x 1180 at 2x, CPU 4x slower', run: fadingQuestion,
    profile: TABLET, slowdown: 4 },
];

// NUMBLAZE_CASES=words keeps only the cases whose label has all of them ("question phone").
const only = (process.env.NUMBLAZE_CASES || '').split(/\s+/).filter(Boolean);
const chosen = cases.filter((c) => only.every((w) => c.label.includes(w)));
const browser = await launch();
const results = chosen.map(() => []);
try {
  for (let run = 0; run < RUNS; run++)
    for (const [i, c] of chosen.entries()) results[i].push(await c.run(browser, c.profile, c.slowdown));
} finally {
  await browser.close();
}

const f = (x, digits = 1) => x.toFixed(digits);
report(`web paint (${RUNS} runs of ${WINDOW_MS} ms each, a fade's first 1000 ms; median [every run]):`);
for (const [i, c] of chosen.entries()) {
  const ms = results[i];
  const busy = ms.map((m) => m.busy);
  report(`  ${c.label}:`);
  report(`    main thread ${f(median(busy), 2)} % busy [${busy.map((x) => f(x, 2)).join(' ')}]; per second ` +
         `${f(median(ms.map((m) => m.requests)))} frames requested, ${f(median(ms.map((m) => m.fps)))} run ` +
         `[${ms.map((m) => f(m.fps)).join(' ')}], ${f(median(ms.map((m) => m.presents)))} presented`);
}
