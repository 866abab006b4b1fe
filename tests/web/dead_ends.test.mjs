// No dead ends: the browser's back button leaves the page where the game has nothing to go back to,
// and every error screen says what happened in a few friendly words, centred, over a big "try again"
// button that starts the page again.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { openGame, waitFor } from './lib/browser.mjs';
import { Game } from './lib/game.mjs';
import { compareImages } from './lib/png.mjs';
import { setUp } from './lib/site.mjs';

test('the back button from the splash or the home screen leaves the page; inside the game it stays', async (t) => {
  const site = await setUp(t);
  // The page the child came from: any other page of the origin.
  const before = `${site.url}icon-192.png`;
  for (const where of ['splash', 'home']) {
    await t.test(where, async () => {
      const page = await site.context.newPage();
      await page.goto(before);
      await page.goto(`${site.url}?frames=manual`);
      await waitFor(page, () => window.snugtailReady === true, 60000, 'the game to start');
      const game = await Game.attach(page, true);
      if (where === 'home') {
        await game.tap(538, 203); // splash -> home
        await game.frames(2);
        await game.tap(772, 204); // home -> pet choice
        await game.frames(2);
        const petChoice = await game.capture();
        // One press inside the game goes back in the game (to the home screen) and stays.
        await page.evaluate(() => new Promise((done) => {
          window.addEventListener('popstate', () => setTimeout(done, 0), { once: true });
          history.back();
        }));
        await game.frames(2);
        assert.equal(page.url(), `${site.url}?frames=manual`, 'the back press in the game left the page');
        assert.ok(compareImages(await game.capture(), petChoice).meanDifference > 5, 'the pet choice stayed');
      }
      // One more press leaves for the page before the game.
      await Promise.all([page.waitForURL(before, { timeout: 10000 }), page.goBack({ waitUntil: 'commit' }).catch(() => {})]);
      assert.equal(page.url(), before);
      await page.close();
    });
  }
  assert.deepEqual(site.log.errors, []);
  site.checkOrigin();
});

// The error screen as the child sees it: its text, where it and the button sit, and the button's size.
async function errorScreen(page) {
  await waitFor(page, () => document.querySelector('#loading.failed') !== null, 30000, 'the error screen');
  return page.evaluate(() => {
    const box = (element) => {
      const r = element.getBoundingClientRect();
      return { x: r.x, y: r.y, width: r.width, height: r.height, cx: r.x + r.width / 2, cy: r.y + r.height / 2 };
    };
    const text = document.querySelector('#loading .text');
    const button = document.querySelector('#loading .again');
    return {
      text: text.textContent,
      textAlign: getComputedStyle(text).textAlign,
      textBox: box(text),
      button: button.textContent,
      buttonBox: box(button),
      visible: getComputedStyle(button).display !== 'none',
      view: { width: innerWidth, height: innerHeight },
    };
  });
}

function checkFriendly(screen) {
  assert.equal(screen.button, 'Try again');
  assert.ok(screen.visible, 'no try-again button');
  assert.ok(screen.buttonBox.width >= 160 && screen.buttonBox.height >= 56, `a small button: ${JSON.stringify(screen.buttonBox)}`);
  assert.ok(screen.text.length < 90, `a long text: ${screen.text}`);
  assert.doesNotMatch(screen.text, /webgl|http|\.js|\.json|wasm|error:|abort/i, 'a technical text');
  assert.equal(screen.textAlign, 'center');
  for (const b of [screen.textBox, screen.buttonBox]) {
    assert.ok(Math.abs(b.cx - screen.view.width / 2) < 4, `not centred across: ${JSON.stringify(b)}`);
  }
  const middle = (screen.textBox.y + screen.buttonBox.y + screen.buttonBox.height) / 2;
  assert.ok(Math.abs(middle - screen.view.height / 2) < screen.view.height / 8, 'not centred down the page');
}

test('without WebGL: a friendly centred text and a try-again button that starts the page again', async (t) => {
  const site = await setUp(t);
  // The first load has no WebGL; the try again finds it (as after switching on hardware acceleration).
  await site.context.addInitScript(() => {
    if (sessionStorage.getItem('snugNoWebgl') === 'done') return;
    sessionStorage.setItem('snugNoWebgl', 'done');
    const real = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return /webgl/.test(kind) ? null : real.call(this, kind, ...rest);
    };
  });
  const page = await site.context.newPage();
  await page.goto(site.url);
  const screen = await errorScreen(page);
  checkFriendly(screen);
  assert.equal(await page.evaluate(() => window.snugtailFailure), 'webgl');
  await page.locator('#loading .again').click();
  await waitFor(page, () => window.snugtailReady === true, 60000, 'the game after try again');
  assert.equal(await page.locator('#loading').isVisible(), false);
  site.checkOrigin();
});

test('a failed download: a friendly centred text and a try-again button that loads it again', async (t) => {
  const site = await setUp(t, { serviceWorkers: 'block' });
  let refuse = true;
  await site.context.route(/\/assets\.json$/, (route) => (refuse ? route.abort('connectionreset') : route.continue()));
  const page = await site.context.newPage();
  await page.goto(site.url);
  const screen = await errorScreen(page);
  checkFriendly(screen);
  assert.equal(await page.evaluate(() => window.snugtailFailure), 'load');
  refuse = false;
  await page.locator('#loading .again').click();
  await waitFor(page, () => window.snugtailReady === true, 60000, 'the game after try again');
  site.checkOrigin();
});
