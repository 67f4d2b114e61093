// npm's lighthouse (pinned in package-lock.json) on the site as the project's server serves it,
// in Debian's chromium: accessibility, best practices and SEO must all score 1.0. About ten seconds.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { URL } from './lib.mjs';

const here = dirname(fileURLToPath(import.meta.url));

test('lighthouse: accessibility 1.0, best practices 1.0 and SEO 1.0', { timeout: 120000 }, async () => {
  const dir = mkdtempSync(join(tmpdir(), 'nb-lighthouse-'));
  const out = join(dir, 'report.json');
  const flags = ['--headless', '--disable-gpu', '--no-first-run', `--user-data-dir=${join(dir, 'profile')}`];
  if (process.getuid?.() === 0) flags.push('--no-sandbox');
  try {
    const chromium = (await promisify(execFile)('sh', ['-c', 'command -v chromium'])).stdout.trim();
    await promisify(execFile)(process.execPath, [
      join(here, 'node_modules', 'lighthouse', 'cli', 'index.js'), URL,
      '--only-categories=accessibility,best-practices,seo', '--output=json', `--output-path=${out}`, '--quiet',
      `--chrome-flags=${flags.join(' ')}`,
    ], { env: { ...process.env, CHROME_PATH: chromium }, timeout: 110000 });
    const result = JSON.parse(readFileSync(out, 'utf8'));
    assert.deepEqual(result.runtimeError ?? null, null, 'lighthouse ran');
    for (const id of ['accessibility', 'best-practices', 'seo']) {
      const category = result.categories[id];
      // What failed, by name, if anything did.
      const failed = category.auditRefs.filter((a) => a.weight > 0 && result.audits[a.id].score !== null &&
        result.audits[a.id].score < 1).map((a) => `${a.id}: ${result.audits[a.id].title}`);
      assert.equal(category.score, 1, `${id} ${category.score}: ${failed.join('; ')}`);
    }
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});
