// A static file server on 127.0.0.1 for the browser build: `node serve.mjs DIR [PORT]` prints
// the address and serves until stopped. Port 0 (the default) lets the system pick a free one.
import {createServer} from 'node:http';
import {createReadStream} from 'node:fs';
import {stat} from 'node:fs/promises';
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
  '.json': 'application/json',
};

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
      response.writeHead(200, {
        'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
        'Content-Length': info.size,
        'Cache-Control': 'no-cache',  // a rebuilt game is picked up at once
      });
      if (request.method === 'HEAD') return response.end();
      createReadStream(file).pipe(response);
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
