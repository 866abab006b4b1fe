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
// inside the first frame's count: whatever the game does at a tap costs the frame after it. With
// `detail`, each frame is {cost, game, bytes, upload}: the ms inside the game's frame function (GL
// calls issued, not waited for), and the bytes and ms of the picture uploads it issued.
async function frameCosts(page, count, touch = null, detail = false) {
  return page.evaluate(async ({ n, touch, detail }) => {
    const M = window.Module;
    const gl = M.canvas.getContext('webgl');
    if (detail && !window.snugUploads) {
      const uploads = { bytes: 0, ms: 0, made: 0 };
      window.snugUploads = uploads;
      for (const name of ['texImage2D', 'texSubImage2D']) {
        const original = gl[name];
        gl[name] = function (...args) {
          const start = performance.now();
          const result = original.apply(this, args);
          uploads.ms += performance.now() - start;
          uploads.made += name === 'texImage2D' ? 1 : 0;
          const pixels = args[args.length - 1];
          uploads.bytes += pixels && pixels.byteLength ? pixels.byteLength : 0;
          return result;
        };
      }
    }
    const costs = [];
    for (let i = 0; i < n; ++i) {
      const start = performance.now();
      let handled = 0;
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
        handled = performance.now() - start;
      }
      const uploads = window.snugUploads || { bytes: 0, ms: 0, made: 0 };
      const [bytesBefore, msBefore, madeBefore] = [uploads.bytes, uploads.ms, uploads.made];
      const called = performance.now();
      M._snug_web_frames(1);
      const game = performance.now() - called;
      // One pixel read waits for the frame's GL work, so the frame is counted whole.
      gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(4));
      const cost = performance.now() - start;
      costs.push(detail ? { cost, touch: handled, game, bytes: uploads.bytes - bytesBefore, upload: uploads.ms - msBefore, made: uploads.made - madeBefore } : cost);
      await new Promise((done) => requestAnimationFrame(done));
    }
    return costs;
  }, { n: count, touch, detail });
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
  const pressed = await frameCosts(page, 1, { type: 'touchstart', x, y }, true);
  return [...pressed, ...(await frameCosts(page, after, { type: 'touchend', x, y }, true))];
}

// Splash, home, pet choice (which gets the baths ready), the dog's bath (which gets the salon ready),
// the salon: each change's frames in detail, and the frames of the scene before it.
async function toTheSalon(site) {
  const page = await openGame(site.context, site.url, { manual: true });
  const game = await Game.attach(page, true);
  await game.tap(538, 203);
  await game.tap(772, 204);
  const choiceFrames = await frameCosts(page, 90, null, true);
  const choice = choiceFrames.map((f) => f.cost);
  const choiceUploads = choiceFrames.map((f) => f.bytes);
  const bath = await change(page, 750, 395);
  const salon = await change(page, 852, 724);
  const shot = await game.capture();
  const out = await page.evaluate(() => window.Module.snugPicturesOut || 0);
  await page.close();
  return { choice, choiceUploads, bath, salon, shot, out };
}

// Two changes whose pictures the scene before got ready (the pet choice the bath's, the bath the
// salon's). The next scene's pictures go up in strips of at most half a MiB a frame: no frame after the
// change's press and release uploads over a MiB (a whole atlas page is 14), nor costs over three times
// the frame of the scene it leads to once steady. Twice is the goal, shown with each run; on SwiftShader
// the frames come in two costs, about one and two steady frames, even with nothing to upload, and a
// strip moves a frame into the second often enough to touch twice. Two kinds of frame are shown, not
// bound here. The frames of the press and release build the scene (in
// the touch's handling) and draw it for the first time: the first test bounds those against the same
// change without decodes; here their cost is split into the touch's handling, the game's frame and the
// wait for the GPU. And a frame that makes a texture (a large picture's first strip, a render target)
// pays for the browser filling it with zeros first, a cost no strip can spread: counted and shown.
//
// The machine is shared: a frame the system took the processor from costs more whatever it draws. Both
// changes are made twice, on two fresh pages, and each frame counts at the lesser of its two costs (the
// same frame does the same work in both); the steady frame is the lesser of the two medians.
test('a scene change with pictures decoded ahead uploads them in strips, no frame after it over three times the steady frame', async (t) => {
  const site = await setUp(t, { serviceWorkers: 'block' });
  const runs = [await toTheSalon(site), await toTheSalon(site)];
  writeFileSync(outputPath('pictures_salon_after_change.png'), encodePng(runs[1].shot));
  const best = (key) => runs[0][key].map((f, i) => {
    const other = runs[1][key][i];
    if (typeof f === 'number') return Math.min(f, other);
    // The browser hands decodes back in its own order, so the two runs may make a texture at other frames.
    return { ...(f.cost <= other.cost ? f : other), made: f.made + other.made };
  });
  const changes = [
    { name: 'pet choice -> bath', frames: best('bath'), before: best('choice') },
    { name: 'bath -> salon', frames: best('salon'), before: best('bath').map((f) => f.cost) },
  ];
  for (const [i, run] of runs.entries()) {
    const last = run.choice.length - 1 - [...run.choiceUploads].reverse().findIndex((bytes) => bytes > 0);
    t.diagnostic(`run ${i + 1}: the pet choice uploaded ${(run.choiceUploads.reduce((a, b) => a + b, 0) / 1e6).toFixed(1)} MB ahead, ` +
      `the last at its frame ${last} of ${run.choice.length}`);
  }
  const failures = [];
  for (const { name, frames: details, before } of changes) {
    const frames = details.map((f) => f.cost);
    const key = name === 'bath -> salon' ? 'salon' : 'bath';
    const steady = Math.min(...runs.map((run) => median(run[key].slice(60).map((f) => f.cost))));
    const making = details.map((f, i) => i >= 2 && f.made > 0);
    const after = frames.map((cost, i) => (i < 2 || making[i] ? 0 : cost));
    const worst = Math.max(...after);
    const at = after.indexOf(worst);
    const made = details.filter((f, i) => making[i]).map((f) => f.cost.toFixed(1));
    const uploads = details.slice(2).map((f) => f.bytes);
    const split = (f) => `${f.cost.toFixed(1)} ms (touch ${f.touch.toFixed(1)}, game ${f.game.toFixed(1)}, ` +
      `GPU ${(f.cost - f.touch - f.game).toFixed(1)}, ${(f.bytes / 1e6).toFixed(2)} MB up)`;
    const show = (f) => `${f.cost.toFixed(1)}/${(f.bytes / 1e6).toFixed(1)}${f.made ? `+${f.made}` : ''}`;
    t.diagnostic(`${name}: steady ${steady.toFixed(2)} ms (the scene before ${median(before.slice(-30)).toFixed(2)} ms); ` +
      `press ${split(details[0])}, release ${split(details[1])}; after them worst ${worst.toFixed(2)} ms at ` +
      `frame ${at}; frames that made a texture ${made.join(' ')} ms; ${(uploads.reduce((a, b) => a + b, 0) / 1e6).toFixed(1)} MB uploaded, largest in a frame ` +
      `${(Math.max(...uploads) / 1e6).toFixed(2)} MB; ms/MB a frame: ${details.slice(2, 40).map(show).join(' ')} ...`);
    t.diagnostic(`${name}: the worst frame after the change is ${(worst / steady).toFixed(2)} times the steady frame`);
    if (worst > 3 * steady) {
      failures.push(`${name}: frame ${at} took ${worst.toFixed(2)} ms, over three times the steady ${steady.toFixed(2)} ms`);
    }
    if (Math.max(...uploads) > 1 << 20) {
      failures.push(`${name}: a frame uploaded ${Math.max(...uploads)} bytes at once`);
    }
    if (!uploads.some((bytes) => bytes > 0)) {
      failures.push(`${name}: nothing was uploaded after the change: its frames measured nothing of it`);
    }
  }
  assert.deepEqual(failures, []);
  assert.deepEqual(runs.map((run) => run.out), [0, 0], 'pictures still out at the salon');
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
