// Whole-run measurements of the page, against the desktop build on the same machine in the same run
// (not a test: nothing here passes or fails, it prints figures).
//
//     node bench/web/web_bench.mjs        after scripts/web.sh --build-only and the release preset
//                                         (cmake --build --preset release --target snugtail snugtail_headless)
//
// 1. First-visit download: every byte the server sends (gzip where the browser accepts it, as served)
//    until the game has drawn, every bundle is in and the service worker holds everything; the front
//    bundle on its own; the goals are 6 MB or less in all and 1.5 MB or less for the front.
// 2. Time to the first drawn frame: the page from navigation start (a fresh browser context each time,
//    so nothing is cached), unthrottled and on a 1.6 MB/s line (workers blocked there, since the
//    line's throttle does not reach a worker's fetches), against the desktop window (under Xvfb) from
//    process start to its first frame shown and exit.
// 3. Frame time of the bath, the salon and the dress-up: frames drawn back to back without pacing, by
//    the page (manual frames, SwiftShader WebGL) at 1x and 2x device pixel ratio (a 1024 x 768 window:
//    the canvas 1024 x 768, and 1536 x 1152, the most it takes), and by the native headless runner
//    (llvmpipe GL) at the same two pixel sizes.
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

const allDone = () => Object.values(window.snugtailBundles).every((b) => b.state === 'done');

async function firstVisit(browser) {
  const server = await startServer(siteDir, 0);
  const { context } = await openContext(browser);
  const page = await openGame(context, server.url);
  await waitFor(page, allDone, 60000, 'every bundle');
  const bundles = await page.evaluate(() => Object.values(window.snugtailBundles).map((b) => '/' + b.file));
  await waitFor(page, async (wanted) => {
    const names = await caches.keys();
    if (names.length !== 1) return false;
    const urls = (await (await caches.open(names[0])).keys()).map((r) => new URL(r.url).pathname);
    return ['/snugtail.wasm', '/assets.json', '/', ...wanted].every((p) => urls.includes(p));
  }, 30000, 'the service worker cache', bundles);
  const firstFrameMs = await page.evaluate(() => window.snugtailFirstFrame);
  const bytes = server.bytesSent;
  const files = {};
  for (const r of server.requests) files[r.url] = (files[r.url] || 0) + r.bytes;
  const front = Object.entries(files).find(([url]) => /bundle-front\./.test(url))[1];
  await context.close();
  await server.close();
  return { bytes, front, firstFrameMs, files };
}

async function throttledFirstFrame(browser) {
  const server = await startServer(siteDir, 0);
  const { context } = await openContext(browser, { serviceWorkers: 'block' });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 20, downloadThroughput: 1.6e6, uploadThroughput: 1e6 });
  await page.goto(server.url);
  await waitFor(page, () => window.snugtailReady === true, 60000, 'the first frame');
  const times = await page.evaluate(() => ({ frame: window.snugtailFirstFrame, fetching: window.snugtailBundles.front.started }));
  await context.close();
  await server.close();
  return times;
}

async function webFrameTimes(browser, deviceScaleFactor) {
  const server = await startServer(siteDir, 0);
  const { context } = await openContext(browser, { deviceScaleFactor });
  const times = {};
  for (const [scene, steps] of Object.entries(SCENES)) {
    const page = await openGame(context, server.url, { manual: true });
    await waitFor(page, allDone, 60000, 'every bundle');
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

function nativeFrameTimes(size) {
  const times = {};
  const dir = mkdtempSync(join(tmpdir(), 'snug-bench-'));
  const run = (steps) => {
    const tour = join(dir, 'steps.tour');
    writeFileSync(tour, steps);
    const start = process.hrtime.bigint();
    execFileSync(headless, ['--out', dir, '--size', size, tour], { stdio: 'pipe' });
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
const throttled = [];
for (let i = 0; i < RUNS; ++i) throttled.push(await throttledFirstFrame(browser));
const web = { '1x': await webFrameTimes(browser, 1), '2x': await webFrameTimes(browser, 2) };
await browser.close();
const native = { '1x': nativeFrameTimes('1024x768'), '2x': nativeFrameTimes('1536x1152') };
const desktopMs = await desktopFirstFrame();

const bytes = median(visits.map((v) => v.bytes));
const front = median(visits.map((v) => v.front));
const webFirst = median(visits.map((v) => v.firstFrameMs));
console.log(`first-visit download (gzip as served): ${mb(bytes)} (goal 6 MB or less: ${bytes <= 6e6 ? 'met' : 'not met'}); ` +
  `front bundle ${mb(front)} (goal 1.5 MB or less: ${front <= 1.5e6 ? 'met' : 'not met'})`);
const files = Object.entries(visits[0].files).sort((a, b) => b[1] - a[1]);
console.log('  ' + files.map(([url, n]) => `${url} ${mb(n)}`).join(', '));
console.log(`time to first frame: page ${webFirst.toFixed(0)} ms, desktop ${desktopMs.toFixed(0)} ms, ratio ${(webFirst / desktopMs).toFixed(2)}`);
const line = median(throttled.map((t) => t.frame - t.fetching));
console.log(`time to first frame on a 1.6 MB/s line: ${line.toFixed(0)} ms from the first fetch of the game ` +
  `(${median(throttled.map((t) => t.frame)).toFixed(0)} ms from navigation with the worker blocked)`);
for (const ratio of ['1x', '2x']) {
  for (const scene of Object.keys(SCENES)) {
    const w = web[ratio][scene];
    const n = native[ratio][scene];
    console.log(`frame time ${scene} at ${ratio}: page ${w.toFixed(2)} ms, native ${n.toFixed(2)} ms, ratio ${(w / n).toFixed(2)}`);
  }
}
