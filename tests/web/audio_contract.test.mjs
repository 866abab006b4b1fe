// The engine's audio contract (tests/backends/audio/audio_contract.hpp), compiled to WebAssembly with
// the Web Audio player and run in Chromium after a click unlocked audio.
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { startServer } from '../../apps/web/serve.mjs';
import { waitFor, launch, openContext, foreignRequests } from './lib/browser.mjs';
import { siteDir } from './lib/site.mjs';

test('the Web Audio player keeps the audio contract', async (t) => {
  const root = join(siteDir, '..');
  assert.ok(existsSync(join(root, 'contract/contract.html')), `no contract program in ${root}/contract`);
  const server = await startServer(root, 0);
  const browser = await launch();
  t.after(async () => {
    await browser.close();
    await server.close();
  });
  const { context, log } = await openContext(browser);
  const page = await context.newPage();
  await page.goto(`${server.url}contract/contract.html`);
  await page.click('#start');
  await waitFor(page, () => window.snugContract.status !== null, 60000, 'the contract program');
  const { lines, status } = await page.evaluate(() => window.snugContract);
  const report = lines.join('\n');
  assert.match(report, /\[ {2}PASSED {2}\] \d+ tests?/, report);
  const passed = Number(report.match(/\[ {2}PASSED {2}\] (\d+) tests?/)[1]);
  assert.ok(passed >= 5, `only ${passed} contract cases ran:\n${report}`);
  assert.doesNotMatch(report, /\[ {2}FAILED {2}\]/, report);
  assert.equal(status, 0, report);
  assert.deepEqual(log.errors, []);
  assert.deepEqual(foreignRequests(log, server.url), []);
});
