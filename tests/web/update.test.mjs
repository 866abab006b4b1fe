// A new deployment under a page that is reloaded again and again: the old version keeps serving every
// load while the new worker installs and waits, the new one takes over at a launch before the game
// starts, and no load ever hangs.
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, renameSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import { startServer } from '../../apps/web/serve.mjs';
import { launch, openContext, openGame, waitFor } from './lib/browser.mjs';
import { siteDir } from './lib/site.mjs';

const RELOADS = 10;
const SPACING_MS = 1500;
const LOAD_LIMIT_MS = 20000;

// The built page as version 1, and a copy of it as version 2: the same files under a new version (as
// any change to them gives), served from one address by swapping a link.
function deployments() {
  const root = mkdtempSync(join(tmpdir(), 'snug-update-'));
  const v1 = join(root, 'v1');
  const v2 = join(root, 'v2');
  cpSync(siteDir, v1, { recursive: true });
  cpSync(siteDir, v2, { recursive: true });
  const version = readFileSync(join(v1, 'index.html'), 'utf8').match(/name="snugtail-version" content="(\w+)"/)[1];
  const next = version.split('').reverse().join('') + 'v2';
  for (const name of ['index.html', 'sw.js']) {
    const path = join(v2, name);
    writeFileSync(path, readFileSync(path, 'utf8').replaceAll(version, next));
  }
  const current = join(root, 'current');
  symlinkSync(v1, current);
  const serve = (target) => {
    const swap = join(root, 'swap');
    symlinkSync(target, swap);
    renameSync(swap, current);
  };
  return { root, current, v1: version, v2: next, serveV2: () => serve(v2) };
}

// Waits for the game to run in `page` and says which version it is. A launch may start again on the
// new version by itself, so the page's context can go away under a poll: that poll is tried again.
async function loaded(page, what) {
  const end = Date.now() + LOAD_LIMIT_MS;
  for (;;) {
    try {
      const version = await page.evaluate(() => (window.snugtailReady === true ? window.snugtailVersion : null));
      if (version !== null) return version;
    } catch (error) {
      if (!/context was destroyed|navigat/i.test(error.message)) throw error;
    }
    if (Date.now() > end) throw new Error(`${what} did not start the game within ${LOAD_LIMIT_MS} ms`);
    await new Promise((done) => setTimeout(done, 50));
  }
}

test('reloads every 1.5 s across a deployment all load, and the new version comes within two launches', async (t) => {
  const site = deployments();
  const server = await startServer(site.current, 0);
  const browser = await launch();
  t.after(async () => {
    await browser.close();
    await server.close();
    rmSync(site.root, { recursive: true, force: true });
  });
  const { context, log } = await openContext(browser);
  const page = await openGame(context, server.url);
  assert.equal(await page.evaluate(() => window.snugtailVersion), site.v1);
  // Version 1 is cached: its worker controls the page.
  await waitFor(page, () => navigator.serviceWorker.controller !== null, 10000, 'the service worker');

  site.serveV2();
  const versions = [];
  const times = [];
  for (let i = 0; i < RELOADS; ++i) {
    const start = Date.now();
    await page.reload({ waitUntil: 'commit', timeout: LOAD_LIMIT_MS });
    versions.push(await loaded(page, `load ${i + 1} (versions so far: ${versions})`));

    times.push(Date.now() - start);
    const rest = SPACING_MS - (Date.now() - start);
    if (rest > 0) await page.waitForTimeout(rest);
  }
  const first = versions.indexOf(site.v2);
  assert.ok(first >= 0 && first < 2, `version 2 first came at launch ${first + 1}: ${versions}`);
  assert.deepEqual(versions.slice(first), Array(RELOADS - first).fill(site.v2), 'a launch went back to version 1');
  // Only the new version's cache is left once it has taken over.
  const names = await page.evaluate(() => caches.keys());
  assert.deepEqual(names, [`snugtail-${site.v2}`]);
  assert.deepEqual(log.errors, []);
  console.log(`load times (ms): ${times.join(' ')}; versions: ${versions.map((v) => (v === site.v1 ? 1 : 2)).join(' ')}`);
});
