// A cream stroke on the dog's wash layer, then the browser loses the WebGL context and gives it
// back: the holes the cream made are still there, drawn exactly as before.
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { test } from 'node:test';
import { openGame, waitFor } from './lib/browser.mjs';
import { Game } from './lib/game.mjs';
import { compareImages, encodePng } from './lib/png.mjs';
import { outputPath, setUp } from './lib/site.mjs';

test('the wash layer keeps its holes through a lost and restored WebGL context', async (t) => {
  const site = await setUp(t);
  const page = await openGame(site.context, site.url, { manual: true });
  const game = await Game.attach(page, true);

  await game.tap(538, 203); // splash -> home
  await game.frames(1);
  await game.tap(772, 204); // home -> pet choice
  await game.frames(1);
  await game.tap(750, 395); // the dog's bath
  await game.frames(2);
  await game.tap(967, 534); // cream 1
  await game.frames(60);
  const before = await game.capture();
  await game.drag(450, 450, 700, 500, 20);
  await game.drag(700, 400, 480, 560, 20);
  await game.frames(30);
  const stroked = await game.capture();

  await page.evaluate(() => {
    const canvas = window.Module.canvas;
    window.snugContextEvents = [];
    canvas.addEventListener('webglcontextlost', () => window.snugContextEvents.push('lost'));
    canvas.addEventListener('webglcontextrestored', () => window.snugContextEvents.push('restored'));
    window.snugLoseContext = canvas.getContext('webgl').getExtension('WEBGL_lose_context');
    window.snugLoseContext.loseContext();
  });
  await waitFor(page, () => window.snugContextEvents.includes('lost'), 10000, 'the context loss');
  await game.frames(2); // frames while the context is gone must not fail
  await page.evaluate(() => window.snugLoseContext.restoreContext());
  await waitFor(page, () => window.snugContextEvents.includes('restored'), 10000, 'the restored context');
  await game.decoded(); // the browser decodes the pictures again, outside the frame
  const after = await game.capture();

  writeFileSync(outputPath('context_before_stroke.png'), encodePng(before));
  writeFileSync(outputPath('context_stroked.png'), encodePng(stroked));
  writeFileSync(outputPath('context_after_restore.png'), encodePng(after));

  const strokes = compareImages(before, stroked);
  assert.ok(strokes.farShare > 0.01, `the cream strokes changed nothing (${strokes.farShare})`);
  const kept = compareImages(stroked, after);
  assert.ok(kept.meanDifference < 0.1 && kept.farShare < 0.0005,
    `the restored frame differs from the one before the loss (mean ${kept.meanDifference}, far ${kept.farShare})`);
  assert.deepEqual(site.log.errors, []);
  site.checkOrigin();
});
