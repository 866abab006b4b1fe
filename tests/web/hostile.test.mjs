// Hostile input for ten seconds: a thousand random taps, drags, multi-finger sets, cancelled touches,
// mouse presses, back presses (Escape and the browser's back button) and window resizes. The page
// must come out of it with no page error, no console error, the game still running and drawing at the
// size its letterboxed canvas has in the window.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { canvasShape, openGame, waitFor } from './lib/browser.mjs';
import { Game } from './lib/game.mjs';
import { setUp } from './lib/site.mjs';

const ACTIONS = 1000;
const DURATION_MS = 10000;

// A small seeded generator, so a failing run can be replayed with SNUG_HOSTILE_SEED.
function random(seed) {
  let s = seed >>> 0;
  return () => {
    s = (s + 0x6d2b79f5) >>> 0;
    let t = s;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

test('a thousand hostile inputs in ten seconds leave no error', async (t) => {
  const seed = Number(process.env.SNUG_HOSTILE_SEED || Date.now() % 100000);
  t.diagnostic(`seed ${seed}`);
  const rand = random(seed);
  const site = await setUp(t);
  const page = await openGame(site.context, site.url);
  const game = await Game.attach(page, false);
  const startUrl = page.url();
  // A tab opened on the game: no page before it, so a back press the game does not take (the splash,
  // the home screen) has nowhere to go, and the page stays with its entry for the next press.
  await game.cdp.send('Page.resetNavigationHistory');
  await page.evaluate(() => {
    history.replaceState(null, '');
    history.pushState({ snugtail: true }, '');
  });
  let view = { width: 1024, height: 768 };
  let nextId = 100;
  const point = () => ({ x: Math.floor(rand() * view.width), y: Math.floor(rand() * view.height), id: nextId++ });
  const counts = {};

  // Touch sequences are made in the page itself (TouchEvents on the canvas, cancelable or not, as a
  // browser may send them): the browser's input pipeline waits for a frame per event, far too slow for
  // a thousand in ten seconds. The tour test drives real touch input.
  const touches = (sequence) => page.evaluate((steps) => {
    const canvas = window.Module.canvas;
    const make = (p) => new Touch({ identifier: p.id, target: canvas, clientX: p.x, clientY: p.y });
    for (const [type, changed, all, cancelable] of steps) {
      canvas.dispatchEvent(new TouchEvent(type, {
        bubbles: true, cancelable, touches: all.map(make), targetTouches: all.map(make), changedTouches: changed.map(make),
      }));
    }
  }, sequence);
  const maybe = () => rand() < 0.9;

  const actions = {
    async tap() {
      const p = point();
      await touches([['touchstart', [p], [p], maybe()], ['touchend', [p], [], maybe()]]);
    },
    async drag() {
      let p = point();
      const steps = [['touchstart', [p], [p], maybe()]];
      for (let i = 0, n = 2 + Math.floor(rand() * 6); i < n; ++i) {
        p = { ...point(), id: p.id };
        steps.push(['touchmove', [p], [p], maybe()]);
      }
      steps.push([rand() < 0.2 ? 'touchcancel' : 'touchend', [p], [], rand() < 0.5]);
      await touches(steps);
    },
    async fingers() {
      let set = Array.from({ length: 2 + Math.floor(rand() * 4) }, point);
      const steps = [['touchstart', set, set, maybe()]];
      set = set.map((p) => ({ ...point(), id: p.id }));
      steps.push(['touchmove', set, set, maybe()]);
      const half = Math.floor(set.length / 2);
      steps.push(['touchend', set.slice(0, half), set.slice(half), maybe()]);
      steps.push([rand() < 0.5 ? 'touchcancel' : 'touchend', set.slice(half), [], false]);
      // Now and then a finger that never ends, or one that ends twice.
      if (rand() < 0.1) steps.push(['touchend', [set[0]], [], true]);
      if (rand() < 0.1) steps.push(['touchstart', [set[0]], [set[0]], true]);
      await touches(steps);
    },
    async mouse() {
      const p = point();
      await page.mouse.move(p.x, p.y);
      await page.mouse.down();
      const q = point();
      await page.mouse.move(q.x, q.y);
      await page.mouse.up();
    },
    async escape() {
      await page.keyboard.press('Escape');
    },
    async browserBack() {
      await page.evaluate(() => new Promise((done) => {
        window.addEventListener('popstate', () => setTimeout(done, 0), { once: true });
        setTimeout(done, 500);
        history.back();
      }));
    },
    async resize() {
      view = { width: 320 + Math.floor(rand() * 1100), height: 240 + Math.floor(rand() * 800) };
      await page.setViewportSize(view);
    },
  };
  const weights = [['tap', 39], ['drag', 24], ['fingers', 15], ['mouse', 5], ['escape', 7], ['browserBack', 4], ['resize', 6]];
  const total = weights.reduce((sum, [, w]) => sum + w, 0);
  const pick = () => {
    let r = rand() * total;
    for (const [name, w] of weights) {
      if ((r -= w) < 0) return name;
    }
    return 'tap';
  };

  const started = Date.now();
  const times = {};
  for (let i = 0; i < ACTIONS; ++i) {
    const name = pick();
    counts[name] = (counts[name] || 0) + 1;
    const t0 = Date.now();
    await actions[name]();
    times[name] = (times[name] || 0) + Date.now() - t0;
    // Keep to the pace of a thousand in ten seconds; a slower machine just takes longer.
    const due = started + ((i + 1) * DURATION_MS) / ACTIONS;
    if (Date.now() < due) await new Promise((done) => setTimeout(done, due - Date.now()));
  }
  const elapsed = Date.now() - started;
  t.diagnostic(`${ACTIONS} actions in ${elapsed} ms: ${JSON.stringify(counts)}; ms per kind ${JSON.stringify(times)}`);
  // The last resize may still be on its way to the canvas.
  const settled = async () => {
    const shape = await canvasShape(page);
    return shape.backing[0] === shape.expected[0] && shape.backing[1] === shape.expected[1];
  };
  for (let end = Date.now() + 5000; Date.now() < end && !(await settled());) await page.waitForTimeout(50);

  assert.equal(page.url(), startUrl, 'the page navigated away');
  assert.equal(await page.evaluate(() => window.snugtailAborted || null), null, 'the game aborted');
  const shape = await canvasShape(page);
  assert.deepEqual(shape.backing, shape.expected, 'the canvas does not follow its box in the window');
  assert.ok(Math.abs(shape.box.width * 3 - shape.box.height * 4) < 4, `the canvas is not 4:3: ${JSON.stringify(shape.box)}`);
  assert.deepEqual(await page.evaluate(() => [window.scrollX, window.scrollY]), [0, 0], 'the page scrolled');
  const frame = await game.capture();
  assert.deepEqual([frame.width, frame.height], shape.backing);
  assert.ok(frame.rgba.some((v, i) => i % 4 !== 3 && v > 16), 'the game draws nothing');
  assert.deepEqual(site.log.errors, []);
  site.checkOrigin();
});
