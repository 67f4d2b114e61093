// The page as a screen reader meets it: the canvas is presentation only and every button the
// game shows is a real button in the accessibility tree, named by the game, in reading order;
// a polite live region says each question as a sentence that can be answered, its result and
// each panel. A listener plays a whole run through that alone, and axe-core (pinned) finds no
// violation on the menu, a question, the fail panel or the options screen. The backend's own
// overlays (the share sheet, a test video) are dialogs of their named buttons, said as they
// open, with no violation either, and played by the browser's own keys.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { INVITATION, URL, launch, needScenes, openGame, question, ready, record, store, tap, waitScene } from './lib.mjs';

const require = createRequire(import.meta.url);
const axeSource = readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

// The buttons of the accessibility tree, as a screen reader lists them, in order.
async function treeButtons(page) {
  const cdp = await page.context().newCDPSession(page);
  try {
    const { nodes } = await cdp.send('Accessibility.getFullAXTree');
    return nodes.filter((n) => !n.ignored && n.role?.value === 'button').map((n) => n.name?.value ?? '');
  } finally {
    await cdp.detach();
  }
}

// Whether the canvas is in the tree at all.
async function canvasInTree(page) {
  const cdp = await page.context().newCDPSession(page);
  try {
    const { nodes } = await cdp.send('Accessibility.getFullAXTree');
    return nodes.some((n) => !n.ignored && (n.role?.value === 'canvas' || n.role?.value === 'application'));
  } finally {
    await cdp.detach();
  }
}

// The dialogs of the tree, by name.
async function treeDialogs(page) {
  const cdp = await page.context().newCDPSession(page);
  try {
    const { nodes } = await cdp.send('Accessibility.getFullAXTree');
    return nodes.filter((n) => !n.ignored && n.role?.value === 'dialog').map((n) => n.name?.value ?? '');
  } finally {
    await cdp.detach();
  }
}

// The name of the element with the browser's focus.
const focusedName = (page) => page.evaluate(() => document.activeElement?.textContent ?? null);

// How far each mirror lies from the reference rectangle it stands for, in CSS pixels.
const offsets = (page, name, [x, y, w, h]) => page.evaluate(({ name, x, y, w, h }) => {
  const b = [...document.querySelectorAll('#a11y button')].find((e) => e.textContent === name).getBoundingClientRect();
  const a = numblaze.refToClient(x, y), z = numblaze.refToClient(x + w, y + h);
  return Math.max(Math.abs(b.x - a.x), Math.abs(b.y - a.y), Math.abs(b.right - z.x), Math.abs(b.bottom - z.y));
}, { name, x, y, w, h });

// The browser's focus on the named button, then its key: Enter presses it.
async function focusAndEnter(page, name) {
  await page.waitForFunction((n) => {
    const b = [...document.querySelectorAll('#a11y button')].find((e) => e.textContent === n);
    b?.focus();
    return b && document.activeElement === b;
  }, name, { timeout: 5000 });
  await page.keyboard.press('Enter');
}

// A screen reader moving to the named button and pressing it, in one step of the page (the
// panel's buttons come and go from the layer while it opens).
async function pressFocused(page, name) {
  await page.waitForFunction((n) => {
    const b = [...document.querySelectorAll('#a11y button')].find((e) => e.textContent === n);
    if (!b) return false;
    b.focus();
    b.click();
    return true;
  }, name, { timeout: 5000 });
}

// What a screen reader's "activate" does: a click on the named button.
async function activate(page, name) {
  await page.waitForFunction((n) => [...document.querySelectorAll('#a11y button')].some((b) => b.textContent === n),
    name, { timeout: 5000 });
  await page.evaluate((n) => [...document.querySelectorAll('#a11y button')].find((b) => b.textContent === n).click(), name);
}

// The next announcement that matches, after `from` of them were already heard.
async function heard(page, pattern, from = 0) {
  const handle = await page.waitForFunction(({ source, from }) => {
    const re = new RegExp(source);
    return numblaze.said().slice(from).find((s) => re.test(s)) || null;
  }, { source: pattern.source, from }, { timeout: 10000 });
  return handle.jsonValue();
}
const saidCount = (page) => page.evaluate(() => numblaze.said().length);

async function axe(page, where) {
  await page.evaluate(axeSource);
  const result = await page.evaluate(() => window.axe.run(document));
  const found = result.violations.map((v) => `${v.id}: ${v.help} (${v.nodes.map((n) => n.target.join(' ')).join(', ')})`);
  assert.deepEqual(found, [], `axe on ${where}`);
}

// The answer to a sum question from its sentence: "Sum. Dice 3 and 5. Is it 8 or 4? 5 seconds."
function sumAnswer(sentence) {
  const dice = sentence.match(/Dice ([0-9, and]+)\./)[1].split(/, | and /).map(Number);
  const [a, b] = sentence.match(/Is it (-?\d+) or (-?\d+)\?/).slice(1).map(Number);
  const sum = dice.reduce((x, y) => x + y, 0);
  return { right: sum, wrong: a === sum ? b : a };
}

test('a listener hears and plays a run through the accessibility layer alone', { timeout: 90000 }, async (t) => {
  const page = await openGame(browser);
  if (!(await needScenes(t, page, 'MainMenu', 'Add', 'Options'))) return page.close();
  await waitScene(page, 'MainMenu');
  assert.equal(await canvasInTree(page), false, 'the canvas is presentation only');
  await heard(page, /^Numblaze\. Read the dice, beat the clock\. Choose a mode\.$/);
  assert.deepEqual(await treeButtons(page), [
    'Practice', 'Daily', 'Stats',
    'Sum, best 0', 'Double, best 0', 'Triple, best 0', 'Negative, best 0', 'Next number, best 0', 'Average, best 0',
    'Sum II: Sum, no tutorial, same best', 'Levels', 'Share', 'Options', 'Sound on',
  ]);
  await axe(page, 'the menu');

  // Each mirror lies over what it mirrors.
  const placed = await page.evaluate(() => {
    const b = [...document.querySelectorAll('#a11y button')].find((x) => x.textContent === 'Sum, best 0').getBoundingClientRect();
    const r = numblaze.rect('onPlay').client;
    return [b.x - r.x, b.y - r.y, b.width - r.w, b.height - r.h].map((d) => Math.abs(d));
  });
  assert.ok(placed.every((d) => d < 1), `the Sum card's button over the card: ${placed}`);

  let n = await saidCount(page);
  await activate(page, 'Sum, best 0');
  await waitScene(page, 'Add');
  await heard(page, /^How to play\. Sum\. Add up the pips on all the dice and tap the number that matches\./, n);
  assert.deepEqual(await treeButtons(page), ['Got it'], 'the tutorial card covers the rest');
  n = await saidCount(page);
  await activate(page, 'Got it');
  let q = await heard(page, /^Sum\. Dice .*\? 5 seconds\.$/, n);
  // The answers, then the corner of the game's own buttons.
  const names = await treeButtons(page);
  assert.deepEqual(names.slice(2), ['Sound on', 'Pause']);
  const { right, wrong } = sumAnswer(q);
  assert.deepEqual(names.slice(0, 2).sort(), [`Answer ${right}`, `Answer ${wrong}`].sort());
  await axe(page, 'a question');

  n = await saidCount(page);
  await activate(page, `Answer ${right}`);
  assert.equal(await heard(page, /^Right/, n), 'Right, plus 1. Score 1.');
  assert.equal(await store(page, 'Score'), 1);

  // Three wrong answers: each said with the right one and the lives left, then the fail panel.
  const left = ['2 lives left', '1 life left', 'No lives left'];
  for (let i = 0; i < 3; i++) {
    q = await heard(page, /^Sum\. Dice .*\? 5 seconds\.$/, n + 1);
    n = await saidCount(page);
    const a = sumAnswer(q);
    await activate(page, `Answer ${a.wrong}`);
    assert.equal(await heard(page, /^Wrong/, n), `Wrong, it was ${a.right}. ${left[i]}.`);
  }
  assert.match(await heard(page, /^Out of lives/, n), /^Out of lives\. New best! Score 1\. Best 1\. .*Retry or Home\.$/);
  const panel = await treeButtons(page);
  assert.ok(panel.includes('Retry') && panel.includes('Home'), `the fail panel's buttons: ${panel}`);
  await axe(page, 'the fail panel');
  await activate(page, 'Home');
  await waitScene(page, 'MainMenu');
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('the options screen through the accessibility layer: named, kept, and apart from progress', { timeout: 60000 }, async (t) => {
  // A speech service with one voice, so that the voice option can be turned on.
  const page = await openGame(browser, {
    init: () => {
      const spoken = [];
      window.__spoken = spoken;
      window.speechSynthesis.getVoices = () => [{ name: 'test', lang: 'en' }];
      window.speechSynthesis.speak = (u) => spoken.push(u.text);
    },
  });
  if (!(await needScenes(t, page, 'MainMenu', 'Options'))) return page.close();
  await waitScene(page, 'MainMenu');
  await activate(page, 'Options');
  await waitScene(page, 'Options');
  assert.deepEqual(await treeButtons(page), [
    'Sound: on', 'Reduced motion: off', 'More time: off', 'High contrast: off', 'Large text: off', 'Voice: off', 'Back',
    'Sound on',
  ]);
  await axe(page, 'the options screen');
  let n = await saidCount(page);
  await activate(page, 'More time: off');
  assert.equal(await heard(page, /^More time/, n), 'More time: ×1.5.');
  await activate(page, 'Voice: off');
  await page.waitForFunction(() => window.__spoken.length > 0);
  n = await saidCount(page);
  await activate(page, 'Back');
  await waitScene(page, 'MainMenu');
  await heard(page, /^Numblaze\./, n);
  const spoken = await page.evaluate(() => window.__spoken);
  assert.ok(spoken.some((s) => s.startsWith('Numblaze.')), `the voice speaks: ${spoken}`);

  // Kept across a reload, in a key of its own that the level mode's delete-all leaves alone.
  assert.equal(await page.evaluate(() => localStorage.getItem('numblaze.options')), 'more_time 1.5\nvoice on\n');
  await page.reload();
  await ready(page);
  await activate(page, 'Options');
  await waitScene(page, 'Options');
  await page.waitForFunction(() => [...document.querySelectorAll('#a11y button')].some((b) => b.textContent === 'Back'));
  assert.ok((await treeButtons(page)).includes('More time: ×1.5'), 'kept across the reload');
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('without a speech service the voice option says so', async (t) => {
  const page = await openGame(browser, { init: () => { window.speechSynthesis.getVoices = () => []; } });
  if (!(await needScenes(t, page, 'MainMenu', 'Options'))) return page.close();
  await activate(page, 'Options');
  await waitScene(page, 'Options');
  const names = await treeButtons(page);
  assert.ok(!names.some((s) => s.startsWith('Voice')), `no voice button to press: ${names}`);
  assert.equal(await page.evaluate(() => numblaze.text('onVoice')), 'VOICE: NOT AVAILABLE');
  assert.equal(await page.evaluate(() => numblaze.text('voiceMissing')), 'No speech service on this device.');
  await page.close();
});

test('the share sheet is a dialog of its two named buttons, said as it opens and played with the keys', { timeout: 60000 }, async (t) => {
  const page = await openGame(browser, {
    context: { permissions: ['clipboard-read', 'clipboard-write'] },
    init: () => { delete Navigator.prototype.share; delete Navigator.prototype.canShare; },
  });
  if (!(await needScenes(t, page, 'MainMenu'))) return page.close();
  await waitScene(page, 'MainMenu');
  let n = await saidCount(page);
  await focusAndEnter(page, 'Share');
  assert.equal(await heard(page, /^Share Via\./, n),
    `Share Via. ${INVITATION.trim()}. Link: ${URL}. Copy invitation and link, or Close.`);
  assert.deepEqual(await treeButtons(page), ['Copy invitation and link', 'Close share sheet'],
    'the game behind the sheet is out of the tree');
  assert.deepEqual(await treeDialogs(page), ['Share Via']);
  assert.equal(await focusedName(page), 'Copy invitation and link', 'the focus went into the sheet');
  assert.ok(await offsets(page, 'Copy invitation and link', [56, 896, 608, 100]) < 1, 'over the copy button, grown to its press area');
  assert.ok(await offsets(page, 'Close share sheet', [56, 1068, 608, 100]) < 1, 'over the close button, grown to its press area');
  await axe(page, 'the share sheet');

  // The browser's own keys: Enter presses the focused button, Tab moves to the next.
  n = await saidCount(page);
  await page.keyboard.press('Enter');
  assert.equal(await heard(page, /^Copied/, n), 'Copied. Paste it anywhere to invite a friend.');
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), INVITATION + URL);
  await page.keyboard.press('Tab');
  assert.equal(await focusedName(page), 'Close share sheet');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => numblaze.sheet() === 'closed');
  await page.waitForFunction(() => document.querySelector('#a11y').getAttribute('role') === null);
  assert.equal(await focusedName(page), 'Share', 'back on the button that opened it');
  assert.ok((await treeButtons(page)).includes('Sum, best 0'), 'the menu is back in the tree');
  assert.deepEqual(await treeDialogs(page), []);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('a test video is a dialog of its skip button, said as it opens; Enter skips it', { timeout: 60000 }, async (t) => {
  const page = await openGame(browser, { seed: { 'numblaze.progress': record({ Counter: 2, Score: 4, tutorial: 1 }) } });
  if (!(await needScenes(t, page, 'MainMenu', 'Add'))) return page.close();
  await waitScene(page, 'MainMenu');
  await tap(page, 'onPlay');
  await waitScene(page, 'Add');
  await question(page);
  await tap(page, 'Wrong');
  await page.waitForFunction(() => numblaze.rect('Failedpanel')?.active, null, { timeout: 5000 });
  // The continue button is in the layer once its video has loaded.
  const n = await saidCount(page);
  await pressFocused(page, 'Continue by watching a video');
  assert.equal(await heard(page, /^Test video/, n),
    'Test video, no real ad. Reward in 5 seconds. Skip video, and there is no reward.');
  assert.deepEqual(await treeButtons(page), ['Skip video, no reward'], 'the fail panel behind is out of the tree');
  assert.deepEqual(await treeDialogs(page), ['Test video']);
  assert.equal(await focusedName(page), 'Skip video, no reward', 'the focus went into the video');
  assert.ok(await offsets(page, 'Skip video, no reward', [508, 26, 180, 100]) < 1, 'over the skip button, grown to its press area');
  await axe(page, 'a test video');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => !document.querySelector('#a11y').getAttribute('role'));
  const back = await treeButtons(page);
  assert.ok(back.includes('Home') && back.includes('Retry'), `skipped: the fail panel again, ${back}`);
  assert.equal(await store(page, 'Counter'), 3, 'no continue for a skipped video');
  assert.deepEqual(page.errors, []);
  await page.close();
});
