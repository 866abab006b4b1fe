// The page across visits: its settings stay in localStorage through a reload, and a second visit
// with the network cut (and the server gone) still plays, from the service worker's cache.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { openGame, waitFor } from './lib/browser.mjs';
import { Game } from './lib/game.mjs';
import { compareImages } from './lib/png.mjs';
import { setUp } from './lib/site.mjs';

const storage = (page) => page.evaluate(() => Object.fromEntries(Object.entries(window.localStorage)));

test('settings survive a reload and a second visit plays offline', async (t) => {
  const site = await setUp(t);
  const first = await openGame(site.context, site.url);
  const game = await Game.attach(first, false);

  await t.test('the home screen writes its setting to localStorage, where a reload finds it', async () => {
    assert.equal((await storage(first)).isMainScreen, undefined);
    await game.tap(538, 203); // splash -> home
    await waitFor(first, () => window.localStorage.getItem('isMainScreen') === 'true', 10000, 'isMainScreen');
    await first.reload();
    await waitFor(first, () => window.snugtailReady === true, 60000, 'the game after the reload');
    const kept = await storage(first);
    assert.equal(kept.isMainScreen, 'true');
    for (const value of Object.values(kept)) assert.match(value, /^(true|false)$/);
  });

  await t.test('the service worker holds the page, the game and its bundles', async () => {
    await waitFor(first, () => navigator.serviceWorker.controller !== null, 10000, 'the service worker');
    const cached = await first.evaluate(async () => {
      const names = await caches.keys();
      const urls = [];
      for (const name of names) {
        for (const request of await (await caches.open(name)).keys()) urls.push(new URL(request.url).pathname);
      }
      return { names, urls };
    });
    assert.equal(cached.names.length, 1, `caches: ${cached.names}`);
    // Every bundle too, each under its own name, once the background ones have come.
    await waitFor(first, () => Object.values(window.snugtailBundles).every((b) => b.state === 'done'), 30000, 'the bundles');
    const bundles = await first.evaluate(() => Object.values(window.snugtailBundles).map((b) => '/' + b.file));
    assert.ok(bundles.length > 1, `bundles: ${bundles}`);
    for (const path of ['/', '/loader.js', '/snugtail.js', '/snugtail.wasm', '/assets.json', ...bundles,
      '/manifest.webmanifest', '/icon-192.png', '/icon-512.png']) {
      assert.ok(cached.urls.includes(path), `${path} is not cached (${cached.urls})`);
    }
  });

  await t.test('a second visit with the network cut plays', async () => {
    await first.close();
    await site.server.close();
    await site.context.setOffline(true);
    const served = site.server.requests.length;
    const second = await openGame(site.context, site.url);
    const offline = await Game.attach(second, false);
    const splash = await offline.capture();
    await offline.tap(538, 203);
    // Real frames: wait for the scene to change rather than for a fixed time.
    let home = splash;
    for (let i = 0; i < 50 && compareImages(splash, home).meanDifference <= 5; ++i) {
      await second.waitForTimeout(100);
      home = await offline.capture();
    }
    assert.ok(compareImages(splash, home).meanDifference > 5, 'the tap did not lead to the home screen');
    assert.equal(site.server.requests.length, served, 'the server was asked for something');
  });

  assert.deepEqual(site.log.errors, []);
  site.checkOrigin();
});
