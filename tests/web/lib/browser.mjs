// Launching Debian's Chromium for the page's tests: the chromium found on PATH, WebGL through
// SwiftShader (no GPU needed), and every request of every page and worker recorded, so a test can
// prove that none left the page's origin.
import { execFileSync } from 'node:child_process';
import { chromium } from 'playwright-core';

export function chromiumPath() {
  if (process.env.SNUG_CHROMIUM) return process.env.SNUG_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // not this one
    }
  }
  throw new Error('no chromium on PATH (Debian: apt-get install chromium)');
}

export async function launch() {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'];
  // Chromium's sandbox cannot start as root; anyone else keeps it.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return chromium.launch({ executablePath: chromiumPath(), headless: true, args });
}

// A browser context the size of the design (1024 x 768 at one pixel per CSS pixel) with touch, and a
// log of every request it makes (pages and service workers alike) and of every page error and console
// error.
export async function openContext(browser, options = {}) {
  const context = await browser.newContext({
    viewport: options.viewport || { width: 1024, height: 768 },
    deviceScaleFactor: options.deviceScaleFactor || 1,
    hasTouch: true,
    acceptDownloads: true,
    serviceWorkers: options.serviceWorkers || 'allow',
  });
  const log = { requests: [], errors: [], console: [] };
  context.on('request', (request) => log.requests.push(request.url()));
  const watch = (page) => {
    page.on('pageerror', (error) => log.errors.push(`page error: ${error.message}`));
    page.on('console', (message) => {
      log.console.push(`${message.type()}: ${message.text()}`);
      if (message.type() === 'error') log.errors.push(`console error: ${message.text()}`);
    });
    page.on('crash', () => log.errors.push('page crashed'));
  };
  context.on('page', watch);
  return { context, log, watch };
}

// Every recorded request that went anywhere but `origin` (data: and blob: URLs never leave the page).
export function foreignRequests(log, origin) {
  return log.requests.filter((url) => !url.startsWith(origin) && !/^(data|blob):/.test(url));
}

// Opens the page and waits until the game runs and (unless `bundles` is false) every asset bundle is
// in, so that no scene of a test waits for its pictures.
export async function openGame(context, url, { manual = false, bundles = true } = {}) {
  const page = await context.newPage();
  await page.goto(manual ? `${url}?frames=manual` : url);
  await waitFor(page, () => window.snugtailReady === true, 60000, 'the game to start');
  if (bundles) {
    await waitFor(page, () => Object.values(window.snugtailBundles || {}).every((b) => b.state === 'done'),
      60000, 'the asset bundles');
  }
  return page;
}

// Polls `predicate` in the page until it is true. (Playwright's waitForFunction evaluates strings,
// which the page's content security policy rightly forbids.)
export async function waitFor(page, predicate, timeoutMs = 10000, what = 'a condition', arg = undefined) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    if (await page.evaluate(predicate, arg)) return;
    if (Date.now() > end) throw new Error(`timed out after ${timeoutMs} ms waiting for ${what}`);
    await new Promise((done) => setTimeout(done, 50));
  }
}

// The game's design size, and the most the canvas's backing store may hold: 1.5x the design, whatever
// the device pixel ratio (the art is drawn for the design size).
export const DESIGN = { width: 1024, height: 768 };
export const MAX_BACKING = { width: 1536, height: 1152 };

// The canvas as the page lays it out: its box in CSS pixels, its backing store, and the backing store
// it should have for that box on this device.
export async function canvasShape(page) {
  const shape = await page.evaluate(() => {
    const canvas = window.Module.canvas;
    const r = canvas.getBoundingClientRect();
    return {
      box: { left: r.left, top: r.top, width: r.width, height: r.height },
      backing: [canvas.width, canvas.height],
      ratio: window.devicePixelRatio,
      view: { width: window.innerWidth, height: window.innerHeight },
    };
  });
  const scale = Math.min(shape.ratio, MAX_BACKING.width / shape.box.width, MAX_BACKING.height / shape.box.height);
  shape.expected = [Math.max(1, Math.round(shape.box.width * scale)), Math.max(1, Math.round(shape.box.height * scale))];
  return shape;
}
