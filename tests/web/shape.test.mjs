// A proper shape on every screen: the game's 4:3 canvas letterboxed inside the window on tablets and
// phones either way round, its backing store capped at 1.5x the design size whatever the device pixel
// ratio, round things staying round as the child sees them, a "turn me" picture in portrait only, and
// taps and clicks landing where they are meant to on the letterboxed canvas.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { canvasShape, openGame, waitFor } from './lib/browser.mjs';
import { Game } from './lib/game.mjs';
import { compareImages, decodePng } from './lib/png.mjs';
import { outputPath, setUp } from './lib/site.mjs';
import { writeFileSync } from 'node:fs';

const DEVICES = [
  { name: 'tablet-landscape', viewport: { width: 1024, height: 768 }, deviceScaleFactor: 2, portrait: false },
  { name: 'tablet-portrait', viewport: { width: 768, height: 1024 }, deviceScaleFactor: 2, portrait: true },
  { name: 'phone-portrait', viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, portrait: true },
  { name: 'phone-landscape', viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, portrait: false },
];

// The splash's sun, a disc, in fractions of the frame from its top left.
const SUN = { x: 0.1155, y: 0.143 };
const sunny = (rgba, i) => rgba[i] > 200 && rgba[i + 1] > 150 && rgba[i + 2] < 150;

// The width and height, in screen pixels, of the yellow disc that holds `at` in the page's screenshot.
function discSize(png, at) {
  const seen = new Uint8Array(png.width * png.height);
  const stack = [at.y * png.width + at.x];
  let minX = at.x, maxX = at.x, minY = at.y, maxY = at.y;
  assert.ok(sunny(png.rgba, stack[0] * 4), 'no sun where the splash has it');
  while (stack.length) {
    const p = stack.pop();
    if (seen[p]) continue;
    seen[p] = 1;
    const x = p % png.width, y = (p - x) / png.width;
    if (!sunny(png.rgba, p * 4)) continue;
    minX = Math.min(minX, x); maxX = Math.max(maxX, x); minY = Math.min(minY, y); maxY = Math.max(maxY, y);
    if (x > 0) stack.push(p - 1);
    if (x + 1 < png.width) stack.push(p + 1);
    if (y > 0) stack.push(p - png.width);
    if (y + 1 < png.height) stack.push(p + png.width);
  }
  return { width: maxX - minX + 1, height: maxY - minY + 1 };
}

for (const device of DEVICES) {
  test(`${device.name}: a letterboxed 4:3 game that keeps its proportions`, async (t) => {
    const site = await setUp(t, { viewport: device.viewport, deviceScaleFactor: device.deviceScaleFactor });
    const page = await openGame(site.context, site.url);
    const game = await Game.attach(page, false);
    await page.waitForTimeout(500);
    const shape = await canvasShape(page);
    const { box, view } = shape;

    // 4:3, as large as fits, centred, and never past the window.
    assert.ok(Math.abs(box.width * 3 - box.height * 4) < 4, `not 4:3: ${JSON.stringify(box)}`);
    assert.ok(Math.abs(Math.min(view.width, (view.height * 4) / 3) - box.width) < 2, `not as large as fits: ${JSON.stringify(box)}`);
    assert.ok(Math.abs(box.left * 2 + box.width - view.width) < 2 && Math.abs(box.top * 2 + box.height - view.height) < 2,
      `not centred: ${JSON.stringify(box)} in ${JSON.stringify(view)}`);
    // The backing store follows the box at the device's ratio, at most 1.5x the design size.
    assert.deepEqual(shape.backing, shape.expected);
    assert.ok(shape.backing[0] <= 1536 && shape.backing[1] <= 1152, `backing store ${shape.backing}`);

    // What the child sees: the sun is as wide as it is tall.
    const shot = await page.screenshot();
    writeFileSync(outputPath(`shape-${device.name}.png`), shot);
    const png = decodePng(shot);
    const r = device.deviceScaleFactor;
    const sun = discSize(png, {
      x: Math.round((box.left + SUN.x * box.width) * r),
      y: Math.round((box.top + SUN.y * box.height) * r),
    });
    const roundness = sun.width / sun.height;
    t.diagnostic(`sun ${sun.width} x ${sun.height} screen pixels`);
    assert.ok(roundness > 0.93 && roundness < 1.07, `the sun is ${sun.width} x ${sun.height} on screen`);
    assert.ok(sun.width > (box.width * r) / 12, `the sun is too small to be the sun: ${sun.width}`);

    // The turn-me picture in portrait only, above the game rather than over its middle.
    const turn = await page.evaluate(() => {
      const element = document.getElementById('turn');
      const rect = element.getBoundingClientRect();
      return { shown: getComputedStyle(element).display !== 'none' && rect.height > 0, bottom: rect.bottom, height: rect.height };
    });
    assert.equal(turn.shown, device.portrait, `the turn-me picture ${turn.shown ? 'shows' : 'is missing'}`);
    if (device.portrait) assert.ok(turn.bottom <= box.top + box.height / 4, `the turn-me picture covers the game: ${JSON.stringify(turn)}`);

    // A tap, or a click, on the play button leaves the splash.
    const splash = await game.capture();
    if (device.name === 'phone-landscape') {
      const at = await game.toPage(538, 203);
      await page.mouse.click(at.x, at.y);
    } else {
      await game.tap(538, 203);
    }
    let after = splash;
    for (let i = 0; i < 50 && compareImages(splash, after).meanDifference <= 5; ++i) {
      await page.waitForTimeout(100);
      after = await game.capture();
    }
    assert.ok(compareImages(splash, after).meanDifference > 5, 'the tap missed the play button');
    assert.deepEqual(site.log.errors, []);
    site.checkOrigin();
  });
}
