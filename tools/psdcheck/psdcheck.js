#!/usr/bin/env node
// Reads a Photoshop file with ag-psd, a reader independent of ours, and prints what it found as
// JSON: the canvas size, a digest of the merged picture, and for each layer from the bottom up its
// name, bounds, hidden flag, size and a digest of its RGBA pixels. Any error while reading (or a
// feature the reader does not know) ends it with a message and exit status 1.
'use strict';

const fs = require('fs');
const crypto = require('crypto');
const { readPsd, initializeCanvas } = require('ag-psd');

// Raw pixels only: no canvas library is needed, and none may stand in silently.
initializeCanvas(
    () => { throw new Error('a canvas was asked for; only raw image data is expected'); },
    (width, height) => ({ width, height, data: new Uint8ClampedArray(width * height * 4) }));

function digest(imageData) {
  if (!imageData) return null;
  return crypto.createHash('sha1').update(Buffer.from(imageData.data.buffer,
      imageData.data.byteOffset, imageData.data.byteLength)).digest('hex');
}

function flatten(children, out) {
  for (const layer of children || []) {
    if (layer.children) {
      flatten(layer.children, out);
      continue;
    }
    out.push({
      name: layer.name,
      left: layer.left | 0,
      top: layer.top | 0,
      right: layer.right | 0,
      bottom: layer.bottom | 0,
      hidden: !!layer.hidden,
      opacity: layer.opacity === undefined ? 1 : layer.opacity,
      width: layer.imageData ? layer.imageData.width : 0,
      height: layer.imageData ? layer.imageData.height : 0,
      rgbaSha1: digest(layer.imageData),
    });
  }
  return out;
}

function main() {
  const file = process.argv[2];
  if (!file) {
    process.stderr.write('usage: psdcheck FILE.psd\n');
    process.exit(2);
  }
  const psd = readPsd(fs.readFileSync(file), {
    useImageData: true,
    throwForMissingFeatures: true,
    logMissingFeatures: false,
  });
  const result = {
    width: psd.width,
    height: psd.height,
    channels: psd.channels,
    bitsPerChannel: psd.bitsPerChannel,
    colorMode: psd.colorMode,
    compositeSha1: digest(psd.imageData),
    layers: flatten(psd.children, []),
  };
  process.stdout.write(JSON.stringify(result, null, 1) + '\n');
}

try {
  main();
} catch (e) {
  process.stderr.write('psdcheck: ' + (e && e.stack ? e.stack : e) + '\n');
  process.exit(1);
}
