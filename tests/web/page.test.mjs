// The page around the game: the progress bar, the web app manifest and its icons, the 4:3 canvas at the
// device's pixel ratio with the design fitted to it exactly, a page that neither scrolls, zooms, selects
// nor opens menus, the browser's back button as the back key, and photos as downloads.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import { openGame, waitFor } from './lib/browser.mjs';
import { Game } from './lib/game.mjs';
import { compareImages, decodePng } from './lib/png.mjs';
import { setUp } from './lib/site.mjs';

async function fetchBytes(url) {
  const response = await fetch(url);
  assert.equal(response.status, 200, url);
  return Buffer.from(await response.arrayBuffer());
}

test('progress bar, manifest and icons', async (t) => {
  const site = await setUp(t);
  await site.context.addInitScript(() => {
    window.snugProgress = [];
    document.addEventListener('DOMContentLoaded', () => {
      const bar = document.querySelector('#loading .bar');
      new MutationObserver(() => window.snugProgress.push(Number(bar.getAttribute('aria-valuenow'))))
        .observe(bar, { attributes: true, attributeFilter: ['aria-valuenow'] });
    });
  });
  const page = await openGame(site.context, site.url);
  const progress = await page.evaluate(() => window.snugProgress);
  assert.equal(progress.at(-1), 100, `the bar ended at ${progress.at(-1)}`);
  assert.ok(progress.some((p) => p > 0 && p < 100), `the bar never moved between 0 and 100: ${progress}`);
  assert.deepEqual(progress, [...progress].sort((a, b) => a - b), 'the bar went backwards');
  assert.equal(await page.locator('#loading').isVisible(), false, 'the loading screen stays over the game');

  const manifestUrl = await page.evaluate(() => document.querySelector('link[rel=manifest]').href);
  const manifest = JSON.parse((await fetchBytes(manifestUrl)).toString());
  assert.equal(manifest.name, 'Snugtail');
  assert.equal(manifest.display, 'fullscreen');
  assert.equal(manifest.orientation, 'landscape');
  assert.equal(manifest.start_url, './');
  const sizes = manifest.icons.map((icon) => icon.sizes).sort();
  assert.deepEqual(sizes, ['192x192', '512x512']);
  for (const icon of manifest.icons) {
    const png = decodePng(await fetchBytes(new URL(icon.src, manifestUrl).href));
    assert.equal(`${png.width}x${png.height}`, icon.sizes);
    // Drawn from the game's art: more than a flat square.
    const colours = new Set();
    for (let i = 0; i < png.rgba.length; i += 4 * 97) colours.add(png.rgba.slice(i, i + 3).join());
    assert.ok(colours.size > 20, `${icon.src} is nearly one colour`);
  }
  // The icon browsers ask for by name wherever a document names none (a picture opened on its own).
  const favicon = await fetchBytes(new URL('/favicon.ico', manifestUrl).href);
  assert.deepEqual([...favicon.subarray(0, 6)], [0, 0, 1, 0, 1, 0], 'not an icon file of one picture');
  const inside = decodePng(favicon.subarray(favicon.readUInt32LE(18)));
  assert.equal(`${inside.width}x${inside.height}`, '48x48');
  assert.deepEqual(site.log.errors, []);
  site.checkOrigin();
});

test('the letterboxed canvas follows the device pixel ratio and the design fits it exactly', async (t) => {
  const site = await setUp(t, { viewport: { width: 800, height: 450 }, deviceScaleFactor: 2 });
  const page = await openGame(site.context, site.url, { manual: true });
  const game = await Game.attach(page, true);
  const size = await page.evaluate(() => [window.Module.canvas.width, window.Module.canvas.height]);
  // 600 x 450 CSS pixels of the 800 x 450 window, at two device pixels each.
  assert.deepEqual(size, [1200, 900]);
  const splash = await game.capture();
  assert.deepEqual([splash.width, splash.height], [1200, 900]);
  // The play button sits at design (538, 203) on any window: a tap there leaves the splash.
  await game.tap(538, 203);
  await game.frames(2);
  const home = await game.capture();
  assert.ok(compareImages(splash, home).meanDifference > 5, 'the tap missed the play button');
  // Resizing follows the window.
  await page.setViewportSize({ width: 640, height: 480 });
  await waitFor(page, () => window.Module.canvas.width === 1280, 5000, 'the canvas to follow the window');
  assert.deepEqual(await page.evaluate(() => [window.Module.canvas.width, window.Module.canvas.height]), [1280, 960]);
  assert.deepEqual(site.log.errors, []);
  site.checkOrigin();
});

test('the page never scrolls, zooms, selects or opens a menu', async (t) => {
  const site = await setUp(t);
  const page = await openGame(site.context, site.url);
  const game = await Game.attach(page, false);
  const looks = await page.evaluate(() => {
    const canvas = window.Module.canvas;
    const cancelled = (event) => !canvas.dispatchEvent(event);
    return {
      touchAction: getComputedStyle(canvas).touchAction,
      userSelect: getComputedStyle(document.body).userSelect,
      viewport: document.querySelector('meta[name=viewport]').content,
      contextMenu: cancelled(new MouseEvent('contextmenu', { bubbles: true, cancelable: true })),
      wheel: cancelled(new WheelEvent('wheel', { bubbles: true, cancelable: true, deltaY: 400 })),
      selectStart: cancelled(new Event('selectstart', { bubbles: true, cancelable: true })),
    };
  });
  assert.equal(looks.touchAction, 'none');
  assert.equal(looks.userSelect, 'none');
  assert.match(looks.viewport, /user-scalable=no/);
  assert.equal(looks.contextMenu, true, 'the context menu was not held back');
  assert.equal(looks.wheel, true, 'the wheel was not held back');
  assert.equal(looks.selectStart, true, 'selection was not held back');
  // A real swipe and a pinch by touch move nothing.
  await game.touch('touchStart', [{ x: 500, y: 600, id: 1 }, { x: 520, y: 620, id: 2 }]);
  await game.touch('touchMove', [{ x: 200, y: 100, id: 1 }, { x: 900, y: 700, id: 2 }]);
  await game.touch('touchEnd', []);
  await page.mouse.wheel(0, 800);
  const moved = await page.evaluate(() => [window.scrollX, window.scrollY, window.visualViewport.scale]);
  assert.deepEqual(moved, [0, 0, 1]);
  assert.deepEqual(site.log.errors, []);
  site.checkOrigin();
});

test('the browser\'s back button is the back key', async (t) => {
  const site = await setUp(t);
  const page = await openGame(site.context, site.url, { manual: true });
  const game = await Game.attach(page, true);
  await game.tap(538, 203); // splash -> home
  await game.frames(1);
  await game.tap(772, 204); // home -> pet choice
  await game.frames(2);
  const petChoice = await game.capture();
  await game.tap(750, 395); // the dog's bath
  await game.frames(2);
  await game.tap(852, 724); // its salon
  await game.frames(2);
  const salon = await game.capture();
  await page.evaluate(() => new Promise((done) => {
    window.addEventListener('popstate', () => setTimeout(done, 0), { once: true });
    history.back();
  }));
  await game.frames(2);
  const after = await game.capture();
  assert.ok(compareImages(after, salon).meanDifference > 5, 'the back button left the salon on screen');
  assert.ok(compareImages(after, petChoice).meanDifference < 2, 'the back button did not lead to the pet choice');
  assert.equal(new URL(page.url()).origin, site.origin, 'the back button left the page');
  assert.deepEqual(site.log.errors, []);
  site.checkOrigin();
});

test('a photo is offered as a PNG download under a new name each time', async (t) => {
  const site = await setUp(t);
  const page = await openGame(site.context, site.url, { manual: true });
  const game = await Game.attach(page, true);
  const frame = await game.capture();
  const names = [];
  for (let i = 0; i < 2; ++i) {
    const [download, saved] = await Promise.all([
      page.waitForEvent('download'),
      page.evaluate(() => window.Module._snug_web_save_photo()),
    ]);
    assert.equal(saved, 1);
    names.push(download.suggestedFilename());
    const png = decodePng(readFileSync(await download.path()));
    assert.deepEqual([png.width, png.height], [frame.width, frame.height]);
    assert.ok(compareImages(png, frame).meanDifference < 0.5, 'the photo is not the frame');
  }
  for (const name of names) assert.match(name, /^snugtail-\d{8}-\d{6}-\d+\.png$/);
  assert.notEqual(names[0], names[1], 'two photos under one name');
  assert.deepEqual(site.log.errors, []);
  site.checkOrigin();
});
