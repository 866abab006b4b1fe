// Playing the page like a child: real touch events from the browser's input pipeline (CDP), in design
// units (1024 x 768, origin bottom left, exact fit), and the game's own view of its pixels.
import { readFileSync } from 'node:fs';

export class Game {
  // `page` runs the game; `manual` when it was opened with manual frames (each event is then followed
  // by one frame, as the headless runner does).
  constructor(page, cdp, manual) {
    this.page = page;
    this.cdp = cdp;
    this.manual = manual;
    this.nextFinger = 1;
  }

  static async attach(page, manual) {
    return new Game(page, await page.context().newCDPSession(page), manual);
  }

  // Where the canvas sits in the page, in CSS pixels: the game is letterboxed inside the window.
  async canvasBox() {
    return this.page.evaluate(() => {
      const r = window.Module.canvas.getBoundingClientRect();
      return { left: r.left, top: r.top, width: r.width, height: r.height };
    });
  }

  async toPage(x, y) {
    const box = await this.canvasBox();
    return { x: box.left + (x * box.width) / 1024, y: box.top + ((768 - y) * box.height) / 768 };
  }

  // With manual frames, the browser's picture decodes the frames started are waited for too, so what
  // the test sees next has every picture as the native runner (whose decodes block) would.
  async frames(count) {
    if (!this.manual) return;
    const out = await this.page.evaluate((n) => {
      window.Module._snug_web_frames(n);
      return window.Module.snugPicturesOut || 0;
    }, count);
    if (out > 0) await this.decoded();
  }

  // Until the browser has handed back every picture the game asked it to decode.
  async decoded() {
    await this.page.evaluate(() => new Promise((resolve, reject) => {
      const end = performance.now() + 30000;
      (function check() {
        if ((window.Module.snugPicturesOut || 0) === 0) resolve();
        else if (performance.now() > end) reject(new Error('the browser never finished decoding the pictures'));
        else setTimeout(check, 2);
      })();
    }));
  }

  async touch(type, points) {
    await this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  }

  async press(x, y) {
    this.finger = { ...(await this.toPage(x, y)), id: this.nextFinger++ };
    await this.touch('touchStart', [this.finger]);
    await this.frames(1);
  }

  async move(x, y) {
    if (!this.finger) return;
    this.finger = { ...(await this.toPage(x, y)), id: this.finger.id };
    await this.touch('touchMove', [this.finger]);
    await this.frames(1);
  }

  async release() {
    if (!this.finger) return;
    await this.touch('touchEnd', []);
    this.finger = null;
    await this.frames(1);
  }

  async tap(x, y) {
    await this.press(x, y);
    await this.release();
  }

  async drag(x1, y1, x2, y2, steps = 10) {
    await this.press(x1, y1);
    for (let i = 1; i <= steps; ++i) {
      const t = i / steps;
      await this.move(x1 + (x2 - x1) * t, y1 + (y2 - y1) * t);
    }
    await this.release();
  }

  async back() {
    await this.page.keyboard.press('Escape');
    await this.frames(1);
  }

  // The frame the game draws now, as {width, height, rgba} with rows top first.
  async capture() {
    const image = await this.page.evaluate(() => {
      const M = window.Module;
      const at = M._snug_web_capture();
      const width = M._snug_web_width();
      const height = M._snug_web_height();
      if (!at) return null;
      // Base64 crosses into the test far faster than an array of numbers.
      const bytes = M.HEAPU8.subarray(at, at + width * height * 4);
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000) {
        text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      }
      return { width, height, data: btoa(text) };
    });
    if (!image) throw new Error('the game drew nothing to read');
    return { width: image.width, height: image.height, rgba: new Uint8Array(Buffer.from(image.data, 'base64')) };
  }
}

// The steps of a tour file (apps/headless/tour.hpp), as {kind, args}.
export function readTour(path) {
  const steps = [];
  readFileSync(path, 'utf8').split('\n').forEach((line, index) => {
    const words = line.replace(/#.*/, '').trim().split(/\s+/).filter(Boolean);
    if (words.length) steps.push({ kind: words[0], args: words.slice(1), line: index + 1 });
  });
  return steps;
}

// Plays the tour's steps on `game` (manual frames, at 60 frames a second), handing each shot's name
// to `shot`.
export async function playTour(game, steps, shot) {
  for (const { kind, args, line } of steps) {
    const n = args.map(Number);
    switch (kind) {
      case 'tap': await game.tap(n[0], n[1]); break;
      case 'press': await game.press(n[0], n[1]); break;
      case 'move': await game.move(n[0], n[1]); break;
      case 'release': await game.release(); break;
      case 'drag': await game.drag(n[0], n[1], n[2], n[3], args[4] ? n[4] : 10); break;
      case 'back': await game.back(); break;
      case 'frames': await game.frames(n[0]); break;
      case 'wait': await game.frames(Math.ceil(n[0] * 60 - 1e-9)); break;
      case 'shot': await shot(args[0]); break;
      default: throw new Error(`line ${line}: the page's tour player has no step '${kind}'`);
    }
  }
}
