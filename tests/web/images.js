// The two picture formats the page's tests compare: PNG (the browser's screenshots) and binary
// PPM (the desktop's frames from the replay tool), both as {width, height, rgb}.
'use strict';
const zlib = require('zlib');

function decodePng(file) {
  const signature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  if (!file.subarray(0, 8).equals(signature)) {
    throw new Error('not a PNG');
  }
  let width = 0, height = 0, channels = 0;
  const data = [];
  for (let at = 8; at < file.length;) {
    const length = file.readUInt32BE(at);
    const type = file.toString('latin1', at + 4, at + 8);
    const body = file.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const depth = body[8], colour = body[9], interlace = body[12];
      channels = { 2: 3, 6: 4 }[colour];
      if (depth !== 8 || !channels || interlace !== 0) {
        throw new Error(`PNG of depth ${depth}, colour type ${colour}, interlace ${interlace}`);
      }
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = pixels.subarray(y * stride, (y + 1) * stride);
    const up = y > 0 ? pixels.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? out[i - channels] : 0;
      const b = up[i];
      const c = i >= channels ? up[i - channels] : 0;
      let predicted = 0;
      if (filter === 1) {
        predicted = a;
      } else if (filter === 2) {
        predicted = b;
      } else if (filter === 3) {
        predicted = (a + b) >> 1;
      } else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[i] = (line[i] + predicted) & 0xff;
    }
  }
  const rgb = Buffer.alloc(width * height * 3);
  for (let i = 0; i < width * height; ++i) {
    pixels.copy(rgb, i * 3, i * channels, i * channels + 3);
  }
  return { width, height, rgb };
}

function decodePpm(file) {
  const header = file.toString('latin1', 0, 64).match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
  if (!header) {
    throw new Error('not a binary PPM');
  }
  const width = Number(header[1]), height = Number(header[2]);
  return { width, height, rgb: file.subarray(header[0].length, header[0].length + width * height * 3) };
}

// The picture with every pixel made a scale x scale block.
function enlarge(picture, scale) {
  const width = picture.width * scale, height = picture.height * scale;
  const rgb = Buffer.alloc(width * height * 3);
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const from = (Math.floor(y / scale) * picture.width + Math.floor(x / scale)) * 3;
      picture.rgb.copy(rgb, (y * width + x) * 3, from, from + 3);
    }
  }
  return { width, height, rgb };
}

// How many pixels differ, and the first that does; sizes must agree.
function compare(actual, expected) {
  if (actual.width !== expected.width || actual.height !== expected.height) {
    return { differing: -1, first: `size ${actual.width}x${actual.height}, not ` +
                                   `${expected.width}x${expected.height}` };
  }
  let differing = 0, first = '';
  for (let i = 0; i < actual.width * actual.height; ++i) {
    const a = actual.rgb.subarray(i * 3, i * 3 + 3), e = expected.rgb.subarray(i * 3, i * 3 + 3);
    if (!a.equals(e)) {
      if (differing++ === 0) {
        first = `(${i % actual.width}, ${Math.floor(i / actual.width)}) is ${[...a]}, ` +
                `not ${[...e]}`;
      }
    }
  }
  return { differing, first };
}

// The rectangle of the picture from (left, top), width x height.
function crop(picture, left, top, width, height) {
  if (left < 0 || top < 0 || left + width > picture.width || top + height > picture.height) {
    throw new Error(`${width}x${height} at (${left}, ${top}) is not inside a ` +
                    `${picture.width}x${picture.height} picture`);
  }
  const rgb = Buffer.alloc(width * height * 3);
  for (let y = 0; y < height; ++y) {
    const from = ((top + y) * picture.width + left) * 3;
    picture.rgb.copy(rgb, y * width * 3, from, from + width * 3);
  }
  return { width, height, rgb };
}

function encodePpm(picture) {
  return Buffer.concat([Buffer.from(`P6\n${picture.width} ${picture.height}\n255\n`),
                        picture.rgb]);
}

module.exports = { decodePng, decodePpm, enlarge, compare, crop, encodePpm };
