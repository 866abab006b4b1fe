// A static file server for the page's folder, on 127.0.0.1 only, as the page is served for trying it
// (scripts/web.sh) and in its tests. Files are sent gzip-compressed to browsers that accept it (the
// compressed copy is made once per file version); every request is kept in `requests` for the tests.
//
//     node serve.mjs SITE_DIR [PORT]      prints the page's address; PORT 0 (default 8080) picks one
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { gzipSync } from 'node:zlib';
import { pathToFileURL } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.ico': 'image/x-icon',
  '.pack': 'application/octet-stream',
};

// Serves `root` on 127.0.0.1:`port`; resolves to {url, port, requests, bytesSent, close()}; each request
// is kept as {method, url, host, bytes} (the body's bytes as sent). For the tests, `options.dropOnce`
// ({path: RegExp, afterBytes}) cuts the line once, part way through the first file it matches.
export function startServer(root, port = 0, options = {}) {
  let drop = options.dropOnce || null;
  const base = resolve(root);
  const gzipped = new Map(); // path -> {stamp, body}
  const state = { requests: [], bytesSent: 0 };

  async function handle(request, response) {
    const record = { method: request.method, url: request.url, host: request.headers.host, bytes: 0 };
    state.requests.push(record);
    const path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    let file = normalize(join(base, path.endsWith('/') ? path + 'index.html' : path));
    if (file !== base && !file.startsWith(base + sep)) {
      response.writeHead(403).end();
      return;
    }
    let info;
    try {
      info = await stat(file);
    } catch {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
      return;
    }
    if (!info.isFile() || (request.method !== 'GET' && request.method !== 'HEAD')) {
      response.writeHead(info.isFile() ? 405 : 404).end();
      return;
    }
    const headers = {
      'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
      // The service worker keeps the page; the browser's own cache must not serve an old worker.
      'Cache-Control': 'no-cache',
      'X-Content-Type-Options': 'nosniff',
    };
    let body;
    if (/\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
      let entry = gzipped.get(file);
      // A file replaced under the same name (a new deployment) may keep its time, never its inode.
      const stamp = `${info.ino}:${info.size}:${info.mtimeMs}`;
      if (!entry || entry.stamp !== stamp) {
        entry = { stamp, body: gzipSync(await readFile(file), { level: 9 }) };
        gzipped.set(file, entry);
      }
      body = entry.body;
      headers['Content-Encoding'] = 'gzip';
      headers['Vary'] = 'Accept-Encoding';
    } else {
      body = await readFile(file);
    }
    headers['Content-Length'] = String(body.length);
    response.writeHead(200, headers);
    if (request.method === 'GET' && drop && drop.path.test(path)) {
      const cut = Math.min(drop.afterBytes, body.length - 1);
      drop = null;
      record.dropped = true;
      response.write(body.subarray(0, cut), () => response.socket.destroy());
      record.bytes = cut;
      state.bytesSent += cut;
    } else if (request.method === 'GET') {
      response.end(body);
      record.bytes = body.length;
      state.bytesSent += body.length;
    } else {
      response.end();
    }
  }

  const server = createServer((request, response) => {
    handle(request, response).catch((error) => {
      response.writeHead(500).end(String(error));
    });
  });
  return new Promise((resolveServer, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      const actual = server.address().port;
      resolveServer({
        url: `http://127.0.0.1:${actual}/`,
        port: actual,
        get requests() { return state.requests; },
        get bytesSent() { return state.bytesSent; },
        close: () => new Promise((done) => { server.closeAllConnections(); server.close(done); }),
      });
    });
  });
}

if (import.meta.url === pathToFileURL(process.argv[1] || '').href) {
  const root = process.argv[2];
  if (!root) {
    console.error('usage: node serve.mjs SITE_DIR [PORT]');
    process.exit(2);
  }
  const server = await startServer(root, Number(process.argv[3] ?? 8080));
  console.log(`Snugtail is served at ${server.url} (Ctrl+C stops it)`);
}
