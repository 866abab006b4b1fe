// Whole-run measurements of the page, against the desktop build on the same machine in the same run
// (not a test: nothing here passes or fails, it prints figures).
//
//     node bench/web/web_bench.mjs        after scripts/web.sh --build-only and the release preset
//                                         (cmake --build --preset release --target snugtail snugtail_headless)
//
// 1. First-visit download: every byte the server sends (gzip where the browser accepts it, as served)
//    until the game has drawn and the service worker holds everything; the goal is 8 MB or less.
// 2. Time to the first drawn frame: the page from navigation start (a fresh browser context each time,
//    so nothing is cached), against the desktop window (under Xvfb) from process start to its first
//    frame shown and exit.
// 3. Frame time of the busiest scene: frames drawn back to back without pacing, by the page (manual
//    frames, SwiftShader WebGL) and by the native headless runner (llvmpipe GL), per scene; the
//    busiest scene on the page is reported with its ratio.
import { execFileSync, spawn, spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { startServer } from '../../apps/web/serve.mjs';
import { launch, openContext, openGame, waitFor } from '../../tests/web/lib/browser.mjs';
import { Game, playTour, readTour } from '../../tests/web/lib/game.mjs';
import { repoRoot, siteDir } from '../../tests/web/lib/site.mjs';

const RUNS = Number(process.env.SNUG_BENCH_RUNS || 5);
const FRAMES = 600;
const release = join(repoRoot, 'build/release/apps');
const desktop = join(release, 'desktop/snugtail');
const headless = join(release, 'headless/snugtail_headless');
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const mb = (bytes) => (bytes / 1e6).toFixed(2) + ' MB';

// The way to each measured scene, as tour steps (see apps/headless/tour.hpp).
const SCENES = {
  dog_bath: 'tap 538 203\nframes 1\ntap 772 204\nframes 1\ntap 750 395\nframes 30\n',
  dog_salon: 'tap 538 203\nframes 1\ntap 772 204\nframes 1\ntap 750 395\nframes 2\ntap 852 724\nframes 30\n',
  cat_dressup: 'tap 538 203\nframes 1\ntap 772 204\nframes 1\ntap 250 420\nframes 2\ntap 967 724\nframes 30\n',
};

for (const file of [join(siteDir, 'sw.js'), desktop, headless]) {
  if (!existsSync(file)) {
    console.error(`web_bench: ${file} is missing; build the page and the release preset first`);
    process.exit(2);
  }
}

async function firstVisit(browser) {
  const server = await startServer(siteDir, 0);
  const { context } = await openContext(browser);
  const page = await openGame(context, server.url);
  await waitFor(page, async () => {
    const names = await caches.keys();
    if (names.length !== 1) return false;
    const urls = (await (await caches.open(names[0])).keys()).map((r) => new URL(r.url).pathname);
    return ['/snugtail.wasm', '/assets.pack', '/assets.json', '/'].every((p) => urls.includes(p));
  }, 30000, 'the service worker cache');
  const firstFrameMs = await page.evaluate(() => window.snugtailFirstFrame);
  const bytes = server.bytesSent;
  const files = {};
  for (const r of server.requests) files[r.url] = (files[r.url] || 0) + r.bytes;
  await context.close();
  await server.close();
  return { bytes, firstFrameMs, files };
}

async function webFrameTimes(browser) {
  const server = await startServer(siteDir, 0);
  const { context } = await openContext(browser);
  const times = {};
  for (const [scene, steps] of Object.entries(SCENES)) {
    const page = await openGame(context, server.url, { manual: true });
    const game = await Game.attach(page, true);
    const tour = join(mkdtempSync(join(tmpdir(), 'snug-bench-')), 'steps.tour');
    writeFileSync(tour, steps);
    await playTour(game, readTour(tour), async () => {});
    // One pixel read at the end waits for the GL work, so the frames are counted whole.
    times[scene] = await page.evaluate((frames) => {
      const M = window.Module;
      const start = performance.now();
      M._snug_web_frames(frames);
      M.canvas.getContext('webgl').readPixels(0, 0, 1, 1, 0x1908, 0x1401, new Uint8Array(4));
      return (performance.now() - start) / frames;
    }, FRAMES);
    await page.close();
  }
  await context.close();
  await server.close();
  return times;
}

function nativeFrameTimes() {
  const times = {};
  const dir = mkdtempSync(join(tmpdir(), 'snug-bench-'));
  const run = (steps) => {
    const tour = join(dir, 'steps.tour');
    writeFileSync(tour, steps);
    const start = process.hrtime.bigint();
    execFileSync(headless, ['--out', dir, tour], { stdio: 'pipe' });
    return Number(process.hrtime.bigint() - start) / 1e6;
  };
  for (const [scene, steps] of Object.entries(SCENES)) {
    const spans = [];
    for (let i = 0; i < 3; ++i) spans.push(run(steps + `frames ${FRAMES}\n`) - run(steps));
    times[scene] = median(spans) / FRAMES;
  }
  return times;
}

async function desktopFirstFrame() {
  const display = ':' + (90 + Math.floor(Math.random() * 9));
  const xvfb = spawn('Xvfb', [display, '-screen', '0', '1024x768x24', '-nolisten', 'tcp'], { stdio: 'ignore' });
  await new Promise((done) => setTimeout(done, 1000));
  const times = [];
  try {
    for (let i = 0; i < RUNS; ++i) {
      const start = process.hrtime.bigint();
      const result = spawnSync(desktop, ['--frames', '1', '--size', '1024x768'], {
        env: { ...process.env, DISPLAY: display }, stdio: 'pipe',
      });
      if (result.status !== 0) throw new Error(`the desktop build failed: ${result.stderr}`);
      times.push(Number(process.hrtime.bigint() - start) / 1e6);
    }
  } finally {
    xvfb.kill();
  }
  return median(times);
}

const browser = await launch();
const visits = [];
for (let i = 0; i < RUNS; ++i) visits.push(await firstVisit(browser));
const web = await webFrameTimes(browser);
await browser.close();
const native = nativeFrameTimes();
const desktopMs = await desktopFirstFrame();

const bytes = median(visits.map((v) => v.bytes));
const webFirst = median(visits.map((v) => v.firstFrameMs));
console.log(`first-visit download (gzip as served): ${mb(bytes)} (goal 8 MB or less: ${bytes <= 8e6 ? 'met' : 'not met'})`);
const files = Object.entries(visits[0].files).sort((a, b) => b[1] - a[1]);
console.log('  ' + files.map(([url, n]) => `${url} ${mb(n)}`).join(', '));
console.log(`time to first frame: page ${webFirst.toFixed(0)} ms, desktop ${desktopMs.toFixed(0)} ms, ratio ${(webFirst / desktopMs).toFixed(2)}`);
for (const scene of Object.keys(SCENES)) {
  console.log(`frame time ${scene}: page ${web[scene].toFixed(2)} ms, native ${native[scene].toFixed(2)} ms, ratio ${(web[scene] / native[scene]).toFixed(2)}`);
}
const busiest = Object.keys(web).reduce((a, b) => (web[a] >= web[b] ? a : b));
console.log(`busiest scene on the page: ${busiest}, frame time ratio ${(web[busiest] / native[busiest]).toFixed(2)}`);
