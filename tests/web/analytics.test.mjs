// Analytics in the page: the page as built for the tests has no endpoint and sends nothing (the other
// tests see no request leave the origin); a page made with an endpoint sends its screen hits there
// with fetch. Here the endpoint is the test's own server, written into a copy of the page as
// make_site.py writes it.
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import { startServer } from '../../apps/web/serve.mjs';
import { foreignRequests, launch, openContext, openGame } from './lib/browser.mjs';
import { Game } from './lib/game.mjs';
import { siteDir } from './lib/site.mjs';

const hits = (server) => server.requests.filter((r) => r.url.startsWith('/collect?'));

test('a page made with an analytics endpoint sends its screen hits there, one without sends none', async (t) => {
  const copy = mkdtempSync(join(tmpdir(), 'snug-web-analytics-'));
  cpSync(siteDir, copy, { recursive: true });
  const server = await startServer(copy, 0);
  const browser = await launch();
  t.after(async () => {
    await browser.close();
    await server.close();
  });

  const play = async () => {
    const { context, log } = await openContext(browser);
    const page = await openGame(context, server.url, { manual: true });
    const game = await Game.attach(page, true);
    await game.tap(538, 203); // splash -> home
    await game.frames(1);
    await game.tap(772, 204); // home -> pet choice
    await game.frames(1);
    await game.tap(750, 395); // the dog's bath, which reports its screen
    await game.frames(2);
    return { context, log, page, game };
  };

  const quiet = await play();
  await quiet.page.waitForTimeout(500);
  assert.deepEqual(hits(server), [], 'the page without an endpoint sent a hit');
  await quiet.context.close();

  const html = join(copy, 'index.html');
  const page = readFileSync(html, 'utf8');
  assert.match(page, /<meta name="snugtail-analytics" content="">/);
  writeFileSync(html, page.replace('<meta name="snugtail-analytics" content="">',
    `<meta name="snugtail-analytics" content="${server.url}">`));
  const loud = await play();
  const end = Date.now() + 10000;
  while (hits(server).length === 0 && Date.now() < end) {
    await loud.game.frames(1);
    await new Promise((done) => setTimeout(done, 50));
  }
  const sent = hits(server);
  assert.ok(sent.length >= 1, 'no screen hit arrived');
  assert.match(sent[0].url, /[?&]t=appview(&|$)/);
  assert.match(sent[0].url, /[?&]cd=[^&]+/);
  assert.deepEqual(foreignRequests(loud.log, server.url), []);
  // The reply (a 404 from this server) reaches the game without an error on the page.
  assert.deepEqual(loud.log.errors.filter((e) => !/404/.test(e)), []);
});
