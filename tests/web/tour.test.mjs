// A tour by touch through all nine scenes in Chromium; at every stop the page's frame matches the
// headless runner's frame of the same steps.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import { Game, playTour, readTour } from './lib/game.mjs';
import { compareImages, decodePng, encodePng } from './lib/png.mjs';
import { outputPath, repoRoot, setUp } from './lib/site.mjs';
import { openGame } from './lib/browser.mjs';

const TOUR = join(repoRoot, 'tests/web/tours/nine_scenes.tour');
const HEADLESS = process.env.SNUG_HEADLESS || join(repoRoot, 'build/dev/apps/headless/snugtail_headless');
// The two draw the same pictures with the same renderer; what differs is the GL underneath
// (llvmpipe and SwiftShader), and the dress-up backgrounds, decoded from JPEG by libjpeg-turbo on one
// side and converted to PNG by ffmpeg for the page on the other.
const MAX_MEAN_DIFFERENCE = 1.0;
const MAX_FAR_SHARE = 0.005;

test('a tour by touch through every scene matches the headless frames', async (t) => {
  const references = mkdtempSync(join(tmpdir(), 'snug-web-tour-'));
  execFileSync(HEADLESS, ['--out', references, '--size', '1024x768', TOUR], { stdio: 'pipe' });

  const site = await setUp(t);
  const page = await openGame(site.context, site.url, { manual: true });
  const game = await Game.attach(page, true);
  const shots = [];
  await playTour(game, readTour(TOUR), async (name) => {
    const web = await game.capture();
    const headless = decodePng(readFileSync(join(references, `${name}.png`)));
    const result = compareImages(web, headless);
    writeFileSync(outputPath(`tour_${name}_web.png`), encodePng(web));
    writeFileSync(outputPath(`tour_${name}_headless.png`), encodePng(headless));
    writeFileSync(outputPath(`tour_${name}_diff.png`), encodePng(result.diff));
    shots.push({ name, web, mean: result.meanDifference, far: result.farShare });
  });

  assert.equal(shots.length, 9, 'the tour has a shot of each of the nine scenes');
  for (const shot of shots) {
    t.diagnostic(`${shot.name}: mean difference ${shot.mean.toFixed(3)}, far pixels ${(shot.far * 100).toFixed(3)} %`);
  }
  for (const shot of shots) {
    assert.ok(shot.mean <= MAX_MEAN_DIFFERENCE && shot.far <= MAX_FAR_SHARE,
      `${shot.name}: the page's frame differs from the headless one (mean ${shot.mean.toFixed(3)}, far ${shot.far})`);
  }
  // Nine stops, nine different scenes: a tour stuck on one screen would match itself.
  for (let i = 1; i < shots.length; ++i) {
    const step = compareImages(shots[i - 1].web, shots[i].web);
    assert.ok(step.meanDifference > 2, `${shots[i].name} looks like ${shots[i - 1].name}`);
  }
  site.checkOrigin();
});
