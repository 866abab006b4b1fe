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
//    (llvmpipe GL) at the same two pixel sizes; and each side's fill floor at those sizes (one opaque and
//    one blended full-screen quad a frame), so each frame is also told in its own rasteriser's floors.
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
const floorProgram = join(repoRoot, 'build/release/bench/floor/snug_bench_fill_floor');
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

// The fill floor on each side, as bench/floor measures it natively: one full-screen opaque quad and one
// full-screen blended quad of a gradient picture, nearest filtering, per frame, drained by one pixel
// read. The page's runs in a WebGL canvas of the game's pixel size in the same browser, so a scene's
// frame over its own side's floor says how much is the game's drawing and how much the rasteriser.
async function webFloor(browser, width, height) {
  const server = await startServer(siteDir, 0);
  const { context } = await openContext(browser, {});
  const page = await context.newPage();
  await page.goto(`${server.url}manifest.webmanifest`);
  const ms = await page.evaluate(({ width, height, frames }) => {
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    const gl = canvas.getContext('webgl', { antialias: false, alpha: false });
    const shader = (kind, source) => {
      const s = gl.createShader(kind);
      gl.shaderSource(s, source);
      gl.compileShader(s);
      return s;
    };
    const program = gl.createProgram();
    gl.attachShader(program, shader(gl.VERTEX_SHADER,
      'attribute vec2 p; attribute vec2 t; varying vec2 v; void main() { v = t; gl_Position = vec4(p, 0.0, 1.0); }'));
    gl.attachShader(program, shader(gl.FRAGMENT_SHADER,
      'precision mediump float; uniform sampler2D s; varying vec2 v; void main() { gl_FragColor = texture2D(s, v); }'));
    gl.bindAttribLocation(program, 0, 'p');
    gl.bindAttribLocation(program, 1, 't');
    gl.linkProgram(program);
    gl.useProgram(program);
    const texture = (alpha) => {
      const pixels = new Uint8Array(width * height * 4);
      for (let y = 0; y < height; ++y) {
        for (let x = 0; x < width; ++x) {
          const i = (y * width + x) * 4;
          pixels.set([(x * 255) / width, (y * 255) / height, (x ^ y) & 0xff, alpha], i);
        }
      }
      const t = gl.createTexture();
      gl.bindTexture(gl.TEXTURE_2D, t);
      for (const [name, value] of [[gl.TEXTURE_MIN_FILTER, gl.NEAREST], [gl.TEXTURE_MAG_FILTER, gl.NEAREST],
        [gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE], [gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE]]) gl.texParameteri(gl.TEXTURE_2D, name, value);
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, width, height, 0, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
      return t;
    };
    const opaque = texture(255);
    const half = texture(128);
    gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
    gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 0, 0, 1, -1, 1, 0, -1, 1, 0, 1, 1, 1, 1, 1]), gl.STATIC_DRAW);
    gl.enableVertexAttribArray(0);
    gl.enableVertexAttribArray(1);
    gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 16, 0);
    gl.vertexAttribPointer(1, 2, gl.FLOAT, false, 16, 8);
    gl.viewport(0, 0, width, height);
    gl.blendFunc(gl.SRC_ALPHA, gl.ONE_MINUS_SRC_ALPHA);
    const frame = () => {
      gl.disable(gl.BLEND);
      gl.bindTexture(gl.TEXTURE_2D, opaque);
      gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
      gl.enable(gl.BLEND);
      gl.bindTexture(gl.TEXTURE_2D, half);
      gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
      gl.flush();
    };
    const pixel = new Uint8Array(4);
    for (let i = 0; i < 30; ++i) frame();
    gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
    const start = performance.now();
    for (let i = 0; i < frames; ++i) frame();
    gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
    return (performance.now() - start) / frames;
  }, { width, height, frames: FRAMES });
  await context.close();
  await server.close();
  return ms;
}

function nativeFloor(size) {
  const out = execFileSync(floorProgram, ['--size', size, '--frames', String(FRAMES)], { encoding: 'utf8' });
  return Number(out.split('\t')[2].split(' ')[0]);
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
const webFloors = { '1x': await webFloor(browser, 1024, 768), '2x': await webFloor(browser, 1536, 1152) };
await browser.close();
const native = { '1x': nativeFrameTimes('1024x768'), '2x': nativeFrameTimes('1536x1152') };
const nativeFloors = { '1x': nativeFloor('1024x768'), '2x': nativeFloor('1536x1152') };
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
  const [wf, nf] = [webFloors[ratio], nativeFloors[ratio]];
  console.log(`fill floor at ${ratio}: page ${wf.toFixed(2)} ms, native ${nf.toFixed(2)} ms, ratio ${(wf / nf).toFixed(2)}`);
  for (const scene of Object.keys(SCENES)) {
    const w = web[ratio][scene];
    const n = native[ratio][scene];
    console.log(`frame time ${scene} at ${ratio}: page ${w.toFixed(2)} ms, native ${n.toFixed(2)} ms, ratio ${(w / n).toFixed(2)}; ` +
      `in floors: page ${(w / wf).toFixed(2)}, native ${(n / nf).toFixed(2)}`);
  }
}
