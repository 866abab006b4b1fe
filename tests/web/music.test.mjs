// The page's sounds as Opus: where the browser decodes Opus the bundles carry the music as Opus in
// Ogg, under the game's own names, and each track decodes to the samples of the game's MP3, end to
// end (the loop's joint stays where it was, with no silence); where it does not (?music=mp3 says so,
// as a browser without Opus finds), the bundles' MP3 forms come instead and the music still plays.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { openGame, waitFor } from './lib/browser.mjs';
import { Game } from './lib/game.mjs';
import { setUp } from './lib/site.mjs';

const MUSIC = ['BathroomBgSound.mp3', 'DressupBgSound.mp3', 'HairBgSound.mp3', 'LevelBgSound.mp3'];
const bundleUrls = (site) => site.server.requests.filter((r) => /bundle-/.test(r.url)).map((r) => r.url);

// What the file's first bytes say it is.
const kindOf = (page, names) => page.evaluate((list) => Object.fromEntries(list.map((name) => {
  const bytes = window.Module.snugAssets.get(name);
  if (!bytes) return [name, 'missing'];
  const head = String.fromCharCode(...bytes.subarray(0, 4));
  if (head === 'OggS') return [name, 'ogg'];
  if (head.startsWith('ID3') || (bytes[0] === 0xff && (bytes[1] & 0xe0) === 0xe0)) return [name, 'mp3'];
  return [name, 'other'];
})), names);

// Each track from the page's Opus bundle against the same track from the bundle's MP3 form, both
// decoded by the browser at 44.1 kHz: their lengths, how closely the samples agree, and the loudness
// of each side of the loop's joint (the last and the first 10 ms).
function compareTracks(page, names) {
  return page.evaluate(async (list) => {
    const index = await (await fetch('assets.json')).json();
    const decode = (bytes) => new OfflineAudioContext(1, 1, 44100).decodeAudioData(bytes.slice().buffer);
    const rms = (samples, from, to) => {
      let sum = 0;
      for (let i = from; i < to; i++) sum += samples[i] * samples[i];
      return Math.sqrt(sum / (to - from));
    };
    const out = {};
    for (const name of list) {
      const bundle = index.bundles.find((b) => b.files.some((f) => f[0] === name));
      const entry = (files) => files.find((f) => f[0] === name);
      const packOf = async (file) => new Uint8Array(await (await fetch(file)).arrayBuffer());
      const opusFile = entry(bundle.files);
      const mp3Form = bundle.forms.mp3;
      const mp3File = entry(mp3Form.files);
      const opusPack = await packOf(bundle.file);
      const mp3Pack = await packOf(mp3Form.file);
      const opus = (await decode(opusPack.subarray(opusFile[1], opusFile[1] + opusFile[2]))).getChannelData(0);
      const mp3 = (await decode(mp3Pack.subarray(mp3File[1], mp3File[1] + mp3File[2]))).getChannelData(0);
      const n = Math.min(opus.length, mp3.length);
      let signal = 0;
      let noise = 0;
      for (let i = 0; i < n; i++) {
        signal += mp3[i] * mp3[i];
        noise += (mp3[i] - opus[i]) * (mp3[i] - opus[i]);
      }
      const edge = 441;
      out[name] = {
        opusBytes: opusFile[2],
        mp3Bytes: mp3File[2],
        opusLength: opus.length,
        mp3Length: mp3.length,
        snr: 10 * Math.log10(signal / noise),
        opusEnd: rms(opus, opus.length - edge, opus.length),
        opusStart: rms(opus, 0, edge),
        mp3End: rms(mp3, mp3.length - edge, mp3.length),
        mp3Start: rms(mp3, 0, edge),
      };
    }
    return out;
  }, names);
}

test('the music comes as Opus and decodes to the MP3\'s samples, end to end', async (t) => {
  const site = await setUp(t, { serviceWorkers: 'block' });
  const page = await openGame(site.context, site.url);
  assert.equal(await page.evaluate(() => window.snugtailMusic), 'opus');
  const fetched = bundleUrls(site);
  assert.ok(fetched.length >= 4 && fetched.every((url) => !/-mp3\./.test(url)), `MP3 bundles fetched with Opus: ${fetched}`);
  assert.deepEqual(await kindOf(page, MUSIC), Object.fromEntries(MUSIC.map((name) => [name, 'ogg'])));

  const tracks = await compareTracks(page, MUSIC);
  for (const name of MUSIC) {
    const track = tracks[name];
    t.diagnostic(`${name}: ${track.opusBytes} bytes as Opus, ${track.mp3Bytes} as MP3; ` +
      `${track.opusLength} samples against ${track.mp3Length}; ${track.snr.toFixed(1)} dB`);
    assert.ok(track.opusBytes * 2 < track.mp3Bytes, `${name}: the Opus is not under half the MP3`);
    // A few milliseconds at most: a loop longer or shorter than its source skips or stalls a beat.
    assert.ok(Math.abs(track.opusLength - track.mp3Length) <= 0.003 * 44100,
      `${name}: ${track.opusLength} samples against the MP3's ${track.mp3Length}`);
    // The samples line up with the MP3's (the pre-skip taken off, nothing shifted): these tracks agree
    // at about 18 dB, and moved by a quarter of a millisecond at under 3 dB.
    assert.ok(track.snr > 12, `${name}: only ${track.snr.toFixed(1)} dB against the MP3`);
    // No silence at the loop's joint: each side as loud as the MP3's is there.
    for (const side of ['End', 'Start']) {
      assert.ok(track[`opus${side}`] > 0.5 * track[`mp3${side}`],
        `${name}: ${side.toLowerCase()} at ${track[`opus${side}`]} against the MP3's ${track[`mp3${side}`]}`);
    }
  }

  await t.test('the first tap starts the music from the Opus track', async () => {
    const game = await Game.attach(page, false);
    await game.tap(538, 203);
    await waitFor(page, () => window.Module.snugAudio.state().musicSounding, 10000, 'the music');
    const state = await page.evaluate(() => window.Module.snugAudio.state());
    assert.ok(MUSIC.includes(state.music), `the music is ${state.music}`);
    assert.deepEqual(state.failed, {});
    assert.equal((await kindOf(page, [state.music]))[state.music], 'ogg');
  });

  assert.deepEqual(site.log.errors, []);
  site.checkOrigin();
});

test('a browser without Opus gets the MP3 forms, with the pictures\' own choice, and the music plays', async (t) => {
  const site = await setUp(t, { serviceWorkers: 'block' });
  for (const [query, pattern, pictures] of [['music=mp3', /-mp3\./, 'webp'], ['music=mp3&pictures=png', /-png-mp3\./, 'png']]) {
    await t.test(query, async () => {
      const before = bundleUrls(site).length;
      const page = await openGame(site.context, `${site.url}?${query}`);
      assert.equal(await page.evaluate(() => window.snugtailMusic), 'mp3');
      assert.equal(await page.evaluate(() => window.snugtailPictures), pictures);
      const fetched = bundleUrls(site).slice(before);
      assert.ok(fetched.length >= 4 && fetched.every((url) => pattern.test(url)), `not every bundle in its MP3 form: ${fetched}`);
      assert.deepEqual(await kindOf(page, MUSIC), Object.fromEntries(MUSIC.map((name) => [name, 'mp3'])));
      const game = await Game.attach(page, false);
      await game.tap(538, 203);
      await waitFor(page, () => window.Module.snugAudio.state().musicSounding, 10000, 'the music');
      assert.deepEqual((await page.evaluate(() => window.Module.snugAudio.state())).failed, {});
      await page.close();
    });
  }
  assert.deepEqual(site.log.errors, []);
  site.checkOrigin();
});
