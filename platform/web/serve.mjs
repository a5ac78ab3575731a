// Serves the web build on this machine only, for trying it and for its test:
//   node platform/web/serve.mjs [DIR] [PORT]      (default build/web, 8080)
// Files are revalidated on every load (ETag), so a new build shows at once
// and the service worker's copy costs no second download. Counts what it
// sends, so a test can tell the size of a visit.
import { createServer } from 'node:http';
import { createReadStream, promises as fs } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ttf': 'font/ttf',
  '.txt': 'text/plain; charset=utf-8',
};

// Starts the server on 127.0.0.1; port 0 picks a free one.
export function startServer(dir, port = 0) {
  const root = path.resolve(dir);
  const stats = { requests: [], bytes: 0, reset() { this.requests = []; this.bytes = 0; } };
  const server = createServer(async (req, res) => {
    const done = (status, bytes = 0) => {
      stats.requests.push({ url: req.url, status, bytes });
      stats.bytes += bytes;
    };
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return done(405);
    }
    let rel;
    try {
      rel = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    } catch {
      res.writeHead(400).end();
      return done(400);
    }
    if (rel.endsWith('/')) rel += 'index.html';
    const file = path.resolve(root, '.' + rel);
    // Nothing outside the served folder, and no hidden files.
    if ((file !== root && !file.startsWith(root + path.sep)) || path.basename(file).startsWith('.')) {
      res.writeHead(404).end();
      return done(404);
    }
    let st;
    try {
      st = await fs.stat(file);
    } catch {
      st = null;
    }
    if (!st || !st.isFile()) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return done(404);
    }
    const etag = `"${st.size.toString(16)}-${Math.floor(st.mtimeMs).toString(16)}"`;
    const headers = {
      'Content-Type': TYPES[path.extname(file).toLowerCase()] || 'application/octet-stream',
      'Cache-Control': 'no-cache',
      ETag: etag,
      'X-Content-Type-Options': 'nosniff',
    };
    if (req.headers['if-none-match'] === etag) {
      res.writeHead(304, headers).end();
      return done(304);
    }
    headers['Content-Length'] = st.size;
    res.writeHead(200, headers);
    if (req.method === 'HEAD') {
      res.end();
      return done(200);
    }
    createReadStream(file).pipe(res);
    done(200, st.size);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve({ server, port: server.address().port, stats }));
  });
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const here = path.dirname(fileURLToPath(import.meta.url));
  const dir = process.argv[2] || path.join(here, '..', '..', 'build', 'web');
  const port = Number(process.argv[3] || 8080);
  startServer(dir, port).then(({ port: p }) => {
    console.log(`Playroom on http://127.0.0.1:${p}/  (serving ${path.resolve(dir)}; Ctrl+C stops)`);
  }, (e) => {
    console.error(`serve-web: ${e.message}`);
    process.exit(1);
  });
}
