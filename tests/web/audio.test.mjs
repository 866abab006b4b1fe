// Sound in the page: every sound the game names decodes in the browser; nothing sounds before the
// first tap and the music starts with it; hiding the page pauses the music and showing it goes on.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { test } from 'node:test';
import { openGame, waitFor } from './lib/browser.mjs';
import { Game } from './lib/game.mjs';
import { repoRoot, setUp } from './lib/site.mjs';

const SOUND = /\.(mp3|m4a)$/;

// The generator's own list of what the game names.
function namedSounds() {
  const names = execFileSync('python3', [join(repoRoot, 'assets/generate.py'), '--list'], { encoding: 'utf8' });
  return names.split('\n').map((n) => n.trim()).filter((n) => SOUND.test(n)).sort();
}

const audioState = (page) => page.evaluate(() => window.Module.snugAudio.state());

async function setHidden(page, hidden) {
  await page.evaluate((hide) => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hide ? 'hidden' : 'visible') });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => hide });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

test('sounds decode, the first tap starts the music, hiding the page pauses it', async (t) => {
  const site = await setUp(t);
  const page = await openGame(site.context, site.url);
  const game = await Game.attach(page, false);

  await t.test('every sound the game names decodes', async () => {
    const named = namedSounds();
    assert.ok(named.length >= 20, `only ${named.length} sounds named`);
    const result = await page.evaluate(async (names) => {
      const audio = window.Module.snugAudio;
      const assets = window.Module.snugAssets;
      const out = {};
      for (const name of names) {
        const bytes = assets.get(name);
        const buffer = bytes ? await audio.decode(name, bytes.slice()) : null;
        out[name] = buffer ? buffer.duration : (bytes ? `undecodable: ${audio.failed[name]}` : 'not in the bundle');
      }
      return out;
    }, named);
    for (const name of named) {
      assert.equal(typeof result[name], 'number', `${name}: ${result[name]}`);
      assert.ok(result[name] > 0.05, `${name} lasts ${result[name]} s`);
    }
  });

  await t.test('nothing sounds before the first tap; the music starts with it', async () => {
    await page.waitForTimeout(500);
    const before = await audioState(page);
    assert.equal(before.unlocked, false);
    assert.equal(before.musicSounding, false);
    await game.tap(538, 203); // the splash's play button: the home screen and its music
    await waitFor(page, () => window.Module.snugAudio.state().musicSounding, 10000, 'the music');
    const after = await audioState(page);
    assert.equal(after.context, 'running');
    assert.match(after.music, SOUND);
    assert.equal(after.musicPaused, false);
  });

  await t.test('hiding the page pauses the music; showing it again goes on', async () => {
    await setHidden(page, true);
    const hidden = await audioState(page);
    assert.equal(hidden.musicPaused, true, 'the game did not pause its music');
    assert.equal(hidden.musicSounding, false);
    await waitFor(page, () => window.Module.snugAudio.state().context === 'suspended', 5000, 'a silent page');
    await setHidden(page, false);
    await waitFor(page, () => window.Module.snugAudio.state().musicSounding, 5000, 'the music again');
    assert.equal((await audioState(page)).musicPaused, false);
  });

  assert.deepEqual(site.log.errors, []);
  site.checkOrigin();
});
