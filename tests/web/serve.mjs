// A static file server on 127.0.0.1 for the browser build, as a real static host serves it:
// `node serve.mjs DIR [PORT]` prints the address and serves until stopped. Port 0 (the default)
// lets the system pick a free one. A file with a `.br` or `.gz` beside it (written by
// scripts/build-web) goes out compressed to a browser that accepts it; every answer carries a
// strong ETag of the bytes sent, and a request that names it gets 304 Not Modified.
import {createServer} from 'node:http';
import {createHash} from 'node:crypto';
import {createReadStream} from 'node:fs';
import {readFile, stat} from 'node:fs/promises';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
};

// Preferred first: what the browser accepts and the build wrote.
const kEncodings = [
  {name: 'br', suffix: '.br'},
  {name: 'gzip', suffix: '.gz'},
];

// Weights of Accept-Encoding ("gzip, br;q=0.5"): an encoding is acceptable unless its q is 0.
function accepted(header) {
  const ok = new Set();
  for (const part of String(header || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (name && !(q && Number(q.slice(2)) === 0)) ok.add(name);
  }
  return ok;
}

// Strong ETags of the bytes of each file, kept while its size and time stay the same.
const tags = new Map();
async function etagOf(file, info) {
  const key = `${info.size}:${info.mtimeMs}`;
  const known = tags.get(file);
  if (known && known.key === key) return known.tag;
  const tag = `"${createHash('sha256').update(await readFile(file)).digest('base64url').slice(0, 27)}"`;
  tags.set(file, {key, tag});
  return tag;
}

const matches = (ifNoneMatch, tag) =>
  String(ifNoneMatch || '').split(',').some((t) => t.trim() === tag || t.trim() === '*');

async function statFile(file) {
  try {
    const info = await stat(file);
    return info.isFile() ? info : null;
  } catch {
    return null;
  }
}

// Resolves to the server once it listens; server.url is its address.
export function serve(root, port = 0) {
  const top = path.resolve(root);
  const server = createServer(async (request, response) => {
    const refuse = (code) => {
      response.writeHead(code, {'Content-Type': 'text/plain'});
      response.end(`${code}\n`);
    };
    if (request.method !== 'GET' && request.method !== 'HEAD') return refuse(405);
    let file;
    try {
      const {pathname} = new URL(request.url, 'http://127.0.0.1');
      file = path.resolve(top, `.${decodeURIComponent(pathname)}`);
    } catch {
      return refuse(400);
    }
    if (file !== top && !file.startsWith(top + path.sep)) return refuse(404);
    try {
      let info = await stat(file);
      if (info.isDirectory()) {
        file = path.join(file, 'index.html');
        info = await stat(file);
      }
      const headers = {
        'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
        // Names are not versioned: a browser asks again each time and gets 304 while the file
        // is the same. The service worker serves a second visit without asking at all.
        'Cache-Control': 'no-cache',
        'Vary': 'Accept-Encoding',
      };
      let sent = file;
      const ok = accepted(request.headers['accept-encoding']);
      for (const encoding of kEncodings) {
        if (!ok.has(encoding.name)) continue;
        const compressed = await statFile(file + encoding.suffix);
        // Older than the file is stale beside a rebuilt one (brotli keeps whole seconds of it).
        if (!compressed || Math.floor(compressed.mtimeMs / 1000) < Math.floor(info.mtimeMs / 1000)) continue;
        sent = file + encoding.suffix;
        info = compressed;
        headers['Content-Encoding'] = encoding.name;
        break;
      }
      headers.ETag = await etagOf(sent, info);
      if (matches(request.headers['if-none-match'], headers.ETag)) {
        delete headers['Content-Type'];
        response.writeHead(304, headers);
        return response.end();
      }
      headers['Content-Length'] = info.size;
      response.writeHead(200, headers);
      if (request.method === 'HEAD') return response.end();
      createReadStream(sent).pipe(response);
    } catch {
      refuse(404);
    }
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      server.url = `http://127.0.0.1:${server.address().port}/`;
      resolve(server);
    });
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [root, port] = process.argv.slice(2);
  if (!root) {
    console.error('usage: serve.mjs DIR [PORT]');
    process.exit(2);
  }
  const server = await serve(root, Number(port || 0)).catch((e) => {
    console.error(`serve: ${e.message}`);
    process.exit(2);
  });
  console.log(`Serving ${path.resolve(root)} at ${server.url}`);
}
