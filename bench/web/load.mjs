// How fast the browser build comes up on a slow phone: the first drawn frame (milliseconds from
// the start of navigation to the first frame the game presents), cold (empty caches, no service
// worker) and warm (the service worker answering), on a simulated slow 4G network (150 ms round
// trip, 1.6 Mbit/s down, 750 kbit/s up) with the CPU slowed 4x, all through Chromium's DevTools
// protocol; and the bytes a first visit and a reload transfer, with and without the worker.
// Every time is the median of RUNS loads. Run by scripts/bench-web.sh; a benchmark, not a test.
import { launch, report } from '../../tests/web/browser/lib.mjs';

const URL = process.env.NUMBLAZE_URL;
const RUNS = Number(process.env.NUMBLAZE_RUNS || 5);
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const SLOW_4G = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 };

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const kb = (n) => `${(n / 1024).toFixed(1)} KB`;

// A page on the slow phone, counting every byte its context moves (the worker's own fetches too).
async function slowPage(context) {
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', SLOW_4G);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  page.bytes = 0;
  cdp.on('Network.loadingFinished', (e) => { page.bytes += e.encodedDataLength; });
  return page;
}

// Waits for the page's first-frame mark without polling in animation frames, which would give a
// slowed page work of its own every frame while it loads.
async function firstFrame(page) {
  await page.evaluate(() => new Promise((resolve, reject) => {
    const seen = () => performance.getEntriesByName('numblaze-first-frame').length > 0;
    if (seen()) return resolve();
    setTimeout(() => reject(new Error('no first frame within 60 s')), 60000);
    const observer = new PerformanceObserver(() => {
      if (seen()) { observer.disconnect(); resolve(); }
    });
    observer.observe({ type: 'mark' });
  }));
  return page.evaluate(() => numblaze.firstFrameMs());
}

async function controlled(page) {
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 60000 });
  // Installed means every file is kept: the worker only activates after that.
  await page.evaluate(() => navigator.serviceWorker.ready);
}

// Bytes the worker itself fetched while installing (its requests are not the page's).
function workerBytes(context) {
  let total = 0;
  context.on('requestfinished', async (request) => {
    if (!request.serviceWorker()) return;
    const sizes = await request.sizes().catch(() => null);
    if (sizes) total += sizes.responseBodySize + sizes.responseHeadersSize;
  });
  return () => total;
}

const browser = await launch();
const cold = [], warm = [], reload = [];
let firstVisitBytes = 0, precacheBytes = 0, reloadBytes = 0, warmBytes = 0;
try {
  for (let run = 0; run < RUNS; run++) {
    // Cold, then warm, in one fresh context: the second visit is answered by the worker.
    const context = await browser.newContext(PHONE);
    const worker = workerBytes(context);
    const first = await slowPage(context);
    await first.goto(URL);
    cold.push(await firstFrame(first));
    await controlled(first);
    await first.waitForTimeout(500);
    firstVisitBytes = first.bytes;
    precacheBytes = worker();
    await first.close();
    const second = await slowPage(context);
    await second.goto(URL);
    warm.push(await firstFrame(second));
    await second.waitForTimeout(500);
    warmBytes = second.bytes;
    await context.close();

    // A reload with no worker at all: what the HTTP cache and the server's 304s save.
    const plain = await browser.newContext({ ...PHONE, serviceWorkers: 'block' });
    const a = await slowPage(plain);
    await a.goto(URL);
    await firstFrame(a);
    await a.waitForTimeout(300);
    const b = await slowPage(plain);
    await b.goto(URL);
    reload.push(await firstFrame(b));
    await b.waitForTimeout(300);
    reloadBytes = b.bytes;
    await plain.close();
  }
} finally {
  await browser.close();
}

report(`web load (${RUNS} runs, median; slow 4G 150 ms RTT 1.6 Mbit/s, CPU 4x slower, 390 x 844 at 3x):`);
report(`  first frame cold (empty caches, no worker): ${median(cold).toFixed(0)} ms  [${cold.map((t) => t.toFixed(0)).join(' ')}]`);
report(`  first frame warm (service worker):          ${median(warm).toFixed(0)} ms  [${warm.map((t) => t.toFixed(0)).join(' ')}]`);
report(`  first frame on reload, HTTP cache only:     ${median(reload).toFixed(0)} ms  [${reload.map((t) => t.toFixed(0)).join(' ')}]`);
report(`  bytes: first visit ${kb(firstVisitBytes)} by the page + ${kb(precacheBytes)} kept by the worker; ` +
       `reload with the worker ${kb(warmBytes)}, reload with the HTTP cache only ${kb(reloadBytes)}`);
