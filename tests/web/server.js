// A static file server on 127.0.0.1 for the page's tests, on a port of its own, each file with its
// type. Files it is told to refuse answer 404, as a host that lacks them would. Closing it ends
// its connections too, as a host gone from the network would. Headers given are sent with every
// file.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');

const Types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.webmanifest': 'application/manifest+json', '.png': 'image/png',
  '.ico': 'image/vnd.microsoft.icon',
};

// The server's url, its close() and missing: the paths it answered 404, in order.
function serve(root, refused = [], headers = {}) {
  const missing = [];
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://host').pathname);
    let file = path.join(root, path.normalize(name));
    if (file.endsWith(path.sep)) {
      file = path.join(file, 'index.html');
    }
    if (!file.startsWith(root) || refused.includes(path.basename(file)) ||
        !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      missing.push(name);
      response.writeHead(404, { 'Content-Type': 'text/plain' });
      response.end('not found');
      return;
    }
    response.writeHead(200, {
      'Content-Type': Types[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-store',
      ...headers,
    });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve({
    url: `http://127.0.0.1:${server.address().port}`,
    missing,
    close: () => new Promise(done => {
      server.close(done);
      server.closeAllConnections();
    }),
  })));
}

module.exports = { serve };
