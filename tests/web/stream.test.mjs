// A small front first, the rest streamed: on a slow line the splash draws before the activity bundles
// are in, a line cut part way through a bundle costs that bundle only, and a scene reached before its
// pictures waits under the waiting sign and then draws whole.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { openGame, waitFor } from './lib/browser.mjs';
import { Game } from './lib/game.mjs';
import { compareImages, encodePng } from './lib/png.mjs';
import { outputPath, setUp } from './lib/site.mjs';
import { writeFileSync } from 'node:fs';

// 1.6 MB/s, as a middling home line.
const LINE = { offline: false, latency: 20, downloadThroughput: 1.6e6, uploadThroughput: 1e6 };

// 20 kB/s: nothing of an activity bundle comes in within a few seconds.
const CRAWL = { ...LINE, downloadThroughput: 2e4 };

async function throttle(page, line) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', line);
  return cdp;
}

const allDone = () => Object.values(window.snugtailBundles).every((b) => b.state === 'done');

test('on a 1.6 MB/s line the splash draws before the activity bundles are in', async (t) => {
  // The worker would fetch past the page's throttled line.
  const site = await setUp(t, { serviceWorkers: 'block' });
  const page = await site.context.newPage();
  await throttle(page, LINE);
  await page.goto(site.url);
  await waitFor(page, () => window.snugtailReady === true, 60000, 'the first frame');
  const bundles = await page.evaluate(() => window.snugtailBundles);
  const firstFrame = await page.evaluate(() => window.snugtailFirstFrame);
  t.diagnostic(`first frame at ${Math.round(firstFrame)} ms from navigation, ${Math.round(firstFrame - bundles.front.started)} ms ` +
    `from the first fetch of the game; bundles ${JSON.stringify(bundles)}`);
  assert.equal(bundles.front.state, 'done');
  const activities = Object.entries(bundles).filter(([name]) => name !== 'front');
  assert.ok(activities.length >= 3, 'no activity bundles');
  assert.ok(activities.every(([, b]) => b.state !== 'done'), 'the activity bundles came before the first frame');

  // The home screen's music comes with the front: a child who taps on at once hears it. The line slows
  // to a crawl meanwhile, so no activity bundle can come in while the music is awaited.
  const cdp = await throttle(page, CRAWL);
  await (await Game.attach(page, false)).tap(538, 203);
  await waitFor(page, () => window.Module.snugAudio.state().musicSounding, 10000, "the home screen's music");
  const heard = await page.evaluate(() => ({
    music: window.Module.snugAudio.state().music,
    waiting: Object.entries(window.snugtailBundles).filter(([, b]) => b.state !== 'done').map(([name]) => name),
  }));
  assert.equal(heard.music, 'LevelBgSound.mp3');
  assert.ok(heard.waiting.includes('bath'), `the bath bundle came first: ${JSON.stringify(heard)}`);
  await cdp.send('Network.emulateNetworkConditions', LINE);
  await waitFor(page, allDone, 90000, 'the activity bundles');
  assert.deepEqual(site.log.errors, []);
  site.checkOrigin();
});

test('a line cut part way through a bundle fetches that bundle again, and only that one', async (t) => {
  const site = await setUp(t, { serviceWorkers: 'block' }, { dropOnce: { path: /bundle-salon\./, afterBytes: 400000 } });
  const page = await openGame(site.context, site.url);
  await waitFor(page, allDone, 60000, 'every bundle');
  const bundles = await page.evaluate(() => window.snugtailBundles);
  const asked = {};
  for (const request of site.server.requests) {
    const name = request.url.match(/bundle-(\w+)\./);
    if (name) asked[name[1]] = (asked[name[1]] || 0) + 1;
  }
  assert.deepEqual(asked, { front: 1, bath: 1, salon: 2, dressup: 1 });
  assert.equal(bundles.salon.tries, 2);
  assert.ok(site.server.requests.some((r) => r.dropped), 'the line was never cut');
  // The browser reports the cut itself; nothing else may go wrong.
  assert.deepEqual(site.log.errors.filter((e) => !/ERR_CONTENT_LENGTH_MISMATCH/.test(e)), []);
  site.checkOrigin();
});

// Splash, home, pet choice, the dog's bath, with manual frames.
async function toTheBath(game) {
  await game.tap(538, 203);
  await game.frames(2);
  await game.tap(772, 204);
  await game.frames(2);
  await game.tap(750, 395);
  await game.frames(4);
}

test('the bath reached before its bundle waits under the sign, then draws whole', async (t) => {
  const site = await setUp(t, { serviceWorkers: 'block' });
  // The bath as it draws with every bundle in.
  const whole = await openGame(site.context, site.url, { manual: true });
  await waitFor(whole, allDone, 60000, 'every bundle');
  const wholeGame = await Game.attach(whole, true);
  await toTheBath(wholeGame);
  const expected = await wholeGame.capture();
  writeFileSync(outputPath('stream-whole.png'), encodePng(expected));
  await whole.close();

  // Now on a line so slow that the bath's bundle is still coming when the child gets there.
  const page = await site.context.newPage();
  await throttle(page, { ...LINE, downloadThroughput: 0.8e6 });
  await page.goto(`${site.url}?frames=manual`);
  await waitFor(page, () => window.snugtailReady === true, 60000, 'the game to start');
  const game = await Game.attach(page, true);
  await toTheBath(game);
  const early = await page.evaluate(() => ({
    bath: window.snugtailBundles.bath.state,
    sign: getComputedStyle(document.getElementById('waiting')).display,
  }));
  writeFileSync(outputPath('stream-waiting.png'), await page.screenshot());
  assert.notEqual(early.bath, 'done', 'the bath bundle was in already: the line is not slow enough');
  assert.equal(early.sign, 'flex', 'no waiting sign over the bath without its pictures');
  await waitFor(page, () => window.snugtailBundles.bath.state === 'done', 60000, 'the bath bundle');
  await waitFor(page, () => !document.getElementById('waiting').classList.contains('shown'), 10000, 'the sign to go');
  await game.frames(2);
  const after = await game.capture();
  writeFileSync(outputPath('stream-after.png'), encodePng(after));
  const difference = compareImages(after, expected).meanDifference;
  t.diagnostic(`the bath after waiting differs from the whole one by ${difference.toFixed(2)}`);
  assert.ok(difference < 3, `the bath drew broken after its bundle came (${difference.toFixed(2)})`);
  assert.deepEqual(site.log.errors, []);
  site.checkOrigin();
});
