// What every page test starts with: the built page served on 127.0.0.1 and a Chromium, torn down when
// the test ends, and the check every test ends with: no request left the page's origin.
import assert from 'node:assert/strict';
import { existsSync, mkdirSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { startServer } from '../../../apps/web/serve.mjs';
import { foreignRequests, launch, openContext } from './browser.mjs';

const here = dirname(fileURLToPath(import.meta.url));
export const repoRoot = resolve(here, '../../..');

// The page's folder (scripts/web.sh --build-only makes it) and where tests leave pictures to look at.
export const siteDir = process.env.SNUG_WEB_SITE || join(repoRoot, 'build/web/site');
export const outDir = process.env.SNUG_WEB_OUT || join(repoRoot, 'build/web/test-output');

export function outputPath(name) {
  mkdirSync(outDir, { recursive: true });
  return join(outDir, name);
}

// Serves the page (with `serverOptions`, see serve.mjs) and opens a browser for the test `t`; everything is closed after the test, and the
// test fails if any recorded request went elsewhere than the page's origin.
export async function setUp(t, contextOptions = {}, serverOptions = {}) {
  assert.ok(existsSync(join(siteDir, 'sw.js')), `no page at ${siteDir}: run scripts/web.sh --build-only`);
  const server = await startServer(siteDir, 0, serverOptions);
  const browser = await launch();
  const { context, log } = await openContext(browser, contextOptions);
  const origin = server.url.replace(/\/$/, '');
  t.after(async () => {
    await browser.close();
    await server.close();
  });
  const checkOrigin = () => {
    assert.ok(log.requests.length > 0, 'no request was recorded at all');
    assert.deepEqual(foreignRequests(log, origin + '/'), [], 'requests left the page\'s origin');
    for (const request of server.requests) {
      assert.equal(request.host, `127.0.0.1:${server.port}`, `a request for another host: ${request.url}`);
      assert.doesNotMatch(request.url, /^\/collect\b/, 'the page sent analytics without an endpoint');
    }
  };
  return { server, browser, context, log, origin, url: server.url, checkOrigin };
}
