// The page's pictures come from the browser's decoders, outside the frame: the pictures of the next
// scene are decoded and uploaded ahead while the child is still on the scene before, so the change of
// scene costs its frames no decode; and a browser without WebP gets the PNG bundles, which draw the
// same.
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { test } from 'node:test';
import { openGame } from './lib/browser.mjs';
import { Game } from './lib/game.mjs';
import { compareImages, encodePng } from './lib/png.mjs';
import { outputPath, setUp } from './lib/site.mjs';

// The cost of each of `count` frames, as the page's own frame function takes them one at a time (GL
// work included), the browser's loop running between two (its decodes hand their pixels back there,
// as between animation frames). `touch` (a touch type and a point in design units) is handled first,
// inside the first frame's count: whatever the game does at a tap costs the frame after it.
async function frameCosts(page, count, touch = null) {
  return page.evaluate(async ({ n, touch }) => {
    const M = window.Module;
    const gl = M.canvas.getContext('webgl');
    const costs = [];
    for (let i = 0; i < n; ++i) {
      const start = performance.now();
      if (touch && i === 0) {
        const r = M.canvas.getBoundingClientRect();
        const point = new Touch({
          identifier: 7, target: M.canvas,
          clientX: r.left + (touch.x * r.width) / 1024, clientY: r.top + ((768 - touch.y) * r.height) / 768,
        });
        const ending = touch.type === 'touchend';
        M.canvas.dispatchEvent(new TouchEvent(touch.type, {
          cancelable: true, bubbles: true, changedTouches: [point], touches: ending ? [] : [point],
          targetTouches: ending ? [] : [point],
        }));
      }
      M._snug_web_frames(1);
      // One pixel read waits for the frame's GL work, so the frame is counted whole.
      gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(4));
      costs.push(performance.now() - start);
      await new Promise((done) => requestAnimationFrame(done));
    }
    return costs;
  }, { n: count, touch });
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// The frames from the press on the dog to 90 frames into the bath, the press's own handling counted
// in the first.
async function toTheBath(page) {
  const pressed = await frameCosts(page, 1, { type: 'touchstart', x: 750, y: 395 });
  return [...pressed, ...(await frameCosts(page, 90, { type: 'touchend', x: 750, y: 395 }))];
}

// The change to the dog's bath is measured twice in one run: first with its pictures decoded ahead on
// the pet choice, then again once the child comes back, when the cache still holds every picture and
// nothing is decoded at all. The frame that builds the bath is where its decodes used to land (eleven
// times the frame without decodes); with them done ahead it costs the same work but for starting the
// decodes of the pictures the game does not list ahead. The frames after it upload those as they
// arrive, and the next scene's pictures ahead, one a frame: their cost is the upload's, and shown.
test('the bath\'s pictures are decoded ahead on the pet choice, and its build frame costs about what it costs without decodes', async (t) => {
  const site = await setUp(t, { serviceWorkers: 'block' });
  const page = await openGame(site.context, site.url, { manual: true });
  const game = await Game.attach(page, true);
  await game.tap(538, 203); // splash -> home
  await game.tap(772, 204); // home -> pet choice, which gets the baths ready
  const choice = await frameCosts(page, 90);
  const ahead = await page.evaluate(() => ({
    started: window.Module.snugPicturesStarted || 0, out: window.Module.snugPicturesOut || 0,
  }));
  const first = await toTheBath(page);
  const inBath = await page.evaluate(() => window.Module.snugPicturesStarted || 0);
  writeFileSync(outputPath('pictures_bath_after_change.png'), encodePng(await game.capture()));

  await game.back(); // -> pet choice
  await frameCosts(page, 90);
  const again = await page.evaluate(() => window.Module.snugPicturesStarted || 0);
  const second = await toTheBath(page);
  const afterAll = await page.evaluate(() => window.Module.snugPicturesStarted || 0);

  const worst = (frames) => Math.max(...frames);
  const show = (frames) => frames.slice(0, 8).map((c) => c.toFixed(1)).join(' ');
  t.diagnostic(`decodes: ${ahead.started} by the pet choice, ${inBath - ahead.started} more in the bath, ` +
    `${afterAll - again} on the second visit; steady pet choice frame ${median(choice.slice(30)).toFixed(2)} ms, ` +
    `bath ${median(first.slice(60)).toFixed(2)} ms; worst frame of the change ${worst(first).toFixed(2)} ms ` +
    `(${show(first)} ...), without decodes ${worst(second).toFixed(2)} ms (${show(second)} ...)`);
  assert.equal(ahead.out, 0, 'the pictures asked ahead are not all in after 90 frames on the pet choice');
  assert.ok(ahead.started >= 7, `the pet choice got only ${ahead.started} pictures decoded ahead`);
  assert.equal(afterAll - again, 0, 'the second visit decoded pictures: they were not kept');
  assert.ok(first[0] <= 3 * second[0],
    `the bath's build frame took ${first[0].toFixed(2)} ms, over three times the ${second[0].toFixed(2)} ms ` +
    'of the same change without decodes');
  assert.deepEqual(site.log.errors, []);
  site.checkOrigin();
});

// The frames from a press at (x, y) to `after` frames into the scene it leads to, the press's own
// handling counted in the first.
async function change(page, x, y, after = 90) {
  const pressed = await frameCosts(page, 1, { type: 'touchstart', x, y });
  return [...pressed, ...(await frameCosts(page, after, { type: 'touchend', x, y }))];
}

// Two changes whose pictures the scene before got ready (the pet choice the bath's, the bath the
// salon's): a picture uploaded ahead goes up a strip a frame, so no frame of either change, its build
// frame included, costs over twice the frame of the scene it leads to once steady.
test('a scene change with pictures decoded ahead draws no frame over twice the steady frame', async (t) => {
  const site = await setUp(t, { serviceWorkers: 'block' });
  const page = await openGame(site.context, site.url, { manual: true });
  const game = await Game.attach(page, true);
  await game.tap(538, 203); // splash -> home
  await game.tap(772, 204); // home -> pet choice, which gets the baths ready
  const choice = await frameCosts(page, 90);
  const changes = [
    { name: 'pet choice -> bath', frames: await change(page, 750, 395), before: choice },
  ];
  changes.push({ name: 'bath -> salon', frames: await change(page, 852, 724), before: changes[0].frames });
  writeFileSync(outputPath('pictures_salon_after_change.png'), encodePng(await game.capture()));
  const out = await page.evaluate(() => window.Module.snugPicturesOut || 0);

  const failures = [];
  for (const { name, frames, before } of changes) {
    const steady = median(frames.slice(60));
    const worst = Math.max(...frames);
    const at = frames.indexOf(worst);
    t.diagnostic(`${name}: steady ${steady.toFixed(2)} ms (before it ${median(before.slice(-30)).toFixed(2)} ms), ` +
      `worst ${worst.toFixed(2)} ms at frame ${at} (${frames.slice(0, 12).map((c) => c.toFixed(1)).join(' ')} ...)`);
    if (worst > 2 * steady) {
      failures.push(`${name}: frame ${at} took ${worst.toFixed(2)} ms, over twice the steady ${steady.toFixed(2)} ms`);
    }
  }
  assert.deepEqual(failures, []);
  assert.equal(out, 0, 'pictures still out at the salon');
  assert.deepEqual(site.log.errors, []);
  site.checkOrigin();
});

// Splash, home, pet choice, the dog's bath, with manual frames.
async function theBath(site, query) {
  const page = await openGame(site.context, `${site.url}?${query}`); // manual frames are in the query
  const game = await Game.attach(page, true);
  await game.tap(538, 203);
  await game.frames(2);
  await game.tap(772, 204);
  await game.frames(2);
  await game.tap(750, 395);
  await game.frames(30);
  const shot = await game.capture();
  const pictures = await page.evaluate(() => window.snugtailPictures);
  await page.close();
  return { shot, pictures };
}

test('a browser without WebP gets the PNG bundles, and the bath draws as with WebP', async (t) => {
  const site = await setUp(t, { serviceWorkers: 'block' });
  const webp = await theBath(site, 'frames=manual');
  const webpBundles = site.server.requests.filter((r) => /bundle-/.test(r.url)).map((r) => r.url);
  const png = await theBath(site, 'frames=manual&pictures=png');
  const pngBundles = site.server.requests.filter((r) => /bundle-/.test(r.url)).map((r) => r.url).slice(webpBundles.length);
  writeFileSync(outputPath('pictures_bath_png.png'), encodePng(png.shot));
  writeFileSync(outputPath('pictures_bath_webp.png'), encodePng(webp.shot));
  assert.equal(webp.pictures, 'webp');
  assert.equal(png.pictures, 'png');
  assert.ok(webpBundles.every((url) => !/-png\./.test(url)), `PNG bundles fetched with WebP: ${webpBundles}`);
  assert.ok(pngBundles.length >= 4 && pngBundles.every((url) => /-png\./.test(url)),
    `the PNG form was not fetched for every bundle: ${pngBundles}`);
  const difference = compareImages(png.shot, webp.shot);
  t.diagnostic(`the bath from PNG differs from the bath from WebP by ${difference.meanDifference.toFixed(3)}`);
  assert.ok(difference.meanDifference < 0.05 && difference.farShare < 0.0005,
    `the pictures differ between PNG and WebP (${difference.meanDifference}, ${difference.farShare})`);
  assert.deepEqual(site.log.errors, []);
  site.checkOrigin();
});
