// The demo's files for the page (page.js): every file of resources/ as files.txt lists it (name,
// size, hash), fetched from the page's opening with the progress of their bytes in the page, kept in
// the browser's cache storage under their hashes; and the soundtrack decoded by the browser.
const orbidaneFiles = (function () {
  'use strict';

  const soundtrack = 'm';
  const cacheName = 'orbidane-files';
  const byId = (id) => document.getElementById(id);

  // Every file of the demo's resources/ folder as files.txt lists it (name, size, hash). A file
  // cached under its hash comes from the browser's cache storage; the others are fetched and
  // cached, and a cached file no longer listed is dropped. A file the server does not have is left
  // out, and the program reports it as it would a missing file. Exit stops the fetching; the
  // files that arrived stay cached.
  // `failed` holds the error that stopped the fetching until the next try.
  const fetching = {all: null, controller: null, total: 0, received: 0, complete: false, failed: null};

  const mb = (bytes) => (bytes / 1e6).toFixed(1);

  function showProgress() {
    if (fetching.failed) return;  // the bar stays where it stopped, with the failure beside it
    const progress = byId('progress');
    progress.max = Math.max(1, fetching.total);
    progress.value = fetching.received;
    byId('progress-text').textContent = fetching.complete
      ? `The demo's files are here (${mb(fetching.total)} MB).`
      : `Fetching the demo's files: ${mb(fetching.received)} of ${mb(fetching.total)} MB`;
  }

  // The bar shows where the fetching stopped, and the failure names the button that tries again
  // (the form's Start); it stays until the visitor acts.
  function showFailure(error) {
    fetching.failed = error;
    byId('fetching').classList.add('failed');
    byId('progress-text').textContent = fetching.total
      ? `Stopped at ${mb(fetching.received)} of ${mb(fetching.total)} MB.`
      : 'Stopped before the list of files came.';
    byId('fetch-failed').textContent = failure(error, 'Start');
    byId('fetch-failed').hidden = false;
  }

  function clearFailure() {
    fetching.failed = null;
    byId('fetching').classList.remove('failed');
    byId('fetch-failed').hidden = true;
  }

  async function openCache() {
    try {
      return self.caches ? await caches.open(cacheName) : null;
    } catch (error) {
      return null;  // no cache storage here (an insecure origin, a private window): fetch each time
    }
  }

  async function readBody(response, signal) {
    const reader = response.body.getReader();
    const chunks = [];
    let length = 0;
    for (;;) {
      const {done, value} = await reader.read();
      if (done) break;
      chunks.push(value);
      length += value.length;
      fetching.received += value.length;
      showProgress();
    }
    const bytes = new Uint8Array(length);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    return bytes.buffer;
  }

  // A file's address, and its key in the cache: its hash makes a changed file a new one.
  function fileUrl(entry) {
    return new URL(`resources/${entry.name}?${entry.hash}`, location.href).href;
  }

  async function fetchFile(entry, cache, signal) {
    const url = fileUrl(entry);
    const cached = cache ? await cache.match(url) : null;
    if (cached) {
      const bytes = await cached.arrayBuffer();
      fetching.received += bytes.byteLength;
      showProgress();
      return [entry.name, bytes];
    }
    const response = await fetch(url, {signal});
    if (!response.ok) {
      fetching.received += entry.size;
      showProgress();
      return [entry.name, null];
    }
    const bytes = await readBody(response, signal);
    // A connection that closes early can end the body without an error (WebKit's does).
    if (bytes.byteLength !== entry.size)
      throw new Error(`resources/${entry.name} came with ${bytes.byteLength} of its ${entry.size} bytes`);
    if (cache) await cache.put(url, new Response(bytes)).catch(() => {});
    return [entry.name, bytes];
  }

  async function fetchAll(signal) {
    const response = await fetch('files.txt', {cache: 'no-cache', signal});
    const list = response.ok ? await response.text() : '';
    const entries = list.split('\n').filter((line) => line).map((line) => {
      const [name, size, hash] = line.split(' ');
      return {name, size: Number(size), hash};
    });
    fetching.total = entries.reduce((sum, entry) => sum + entry.size, 0);
    fetching.received = 0;
    showProgress();
    const cache = await openCache();
    if (cache) {
      const listed = new Set(entries.map(fileUrl));
      for (const request of await cache.keys())
        if (!listed.has(request.url)) await cache.delete(request);
    }
    const all = await Promise.all(entries.map((entry) => fetchFile(entry, cache, signal)));
    fetching.complete = true;
    showProgress();
    performance.mark('orbidane-files');
    return all;
  }

  // `retry` is the button that tries again where the message shows.
  function failure(error, retry) {
    return `The demo's files could not be fetched (${error.message}); ${retry} tries again.`;
  }

  // The files, fetched once; again after an Exit stopped them or the network failed. The first
  // failure stops the rest of the fetching.
  function all() {
    if (!fetching.all) {
      clearFailure();
      const controller = fetching.controller = new AbortController();
      const files = fetching.all = fetchAll(controller.signal);
      files.catch((error) => {
        if (fetching.all === files) fetching.all = null;
        if (controller.signal.aborted) return;  // Exit stopped it
        controller.abort();
        showFailure(error);
      });
    }
    return fetching.all;
  }

  function stop() {
    if (fetching.complete || !fetching.controller) return;
    fetching.controller.abort();
    fetching.all = null;
  }

  // The browser decodes the soundtrack at the track's own rate into a buffer the program takes over
  // when it loads its music (mp3_codec_web.cpp): the track as 16-bit interleaved PCM, which the
  // program copies, and the decoded buffer rounded to the same 16-bit steps, which then plays
  // exactly what the program holds. Both are made in slices while the page waits (the form, the
  // click layer), so that Start only copies; they stay for the next run. Null when there is
  // none, or it does not decode.
  let track = null;
  let trackDecoding = null;
  const sliceFrames = 1 << 17;  // a few milliseconds of work between the page's other tasks
  let hurry = false;  // a run waits for the track: the rest in one go (a timer's slices wait too)

  function roundTo16Bits(buffer) {
    return new Promise((resolve) => {
      const channels = Math.min(2, buffer.numberOfChannels);
      const data = [0, 1].map((channel) => buffer.getChannelData(Math.min(channel, channels - 1)));
      const pcm = new Int16Array(2 * buffer.length);
      let at = 0;
      const slice = () => {
        const end = hurry ? buffer.length : Math.min(buffer.length, at + sliceFrames);
        for (let channel = 0; channel < 2; ++channel) {
          const samples = data[channel];
          const own = channel < channels;  // a mono track's one channel plays on both
          for (let i = at, j = 2 * at + channel; i < end; ++i, j += 2) {
            const x = Math.max(-1, Math.min(1, samples[i]));
            const value = Math.round(x < 0 ? x * 32768 : x * 32767);
            pcm[j] = value;
            if (own) samples[i] = value / 32768;
          }
        }
        at = end;
        if (at < buffer.length) setTimeout(slice, 0);
        else resolve(pcm);
      };
      slice();
    });
  }

  // `now`: a run waits for it.
  function decodeSoundtrack(now = false) {
    hurry = hurry || now;
    if (!trackDecoding) {
      trackDecoding = all().then((all) => {
        const found = all.find(([name]) => name === soundtrack);
        if (!found || !found[1]) return;
        const decoder = new OfflineAudioContext({numberOfChannels: 2, length: 1, sampleRate: 44100});
        return decoder.decodeAudioData(found[1].slice(0)).then((buffer) => {
          console.log(`Soundtrack decoded by the browser: ${buffer.length} sample frames ` +
                      `(${buffer.duration.toFixed(2)} s) at ${buffer.sampleRate} Hz, ${buffer.numberOfChannels} channels`);
          return roundTo16Bits(buffer).then((pcm) => { track = {buffer, pcm}; });
        }, (error) => console.warn('The browser cannot decode the soundtrack: ' + error));
      });
      trackDecoding.catch(() => { trackDecoding = null; });
    }
    return trackDecoding;
  }

  return {
    all,
    stop,
    failure,
    complete: () => fetching.complete,
    decodeSoundtrack,
    decodedTrack: () => track,
  };
})();
