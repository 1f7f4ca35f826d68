// The page's side of the web backend (page_calls.h), linked into the program as a JavaScript
// library. The presentation's elements are index.html's; the page itself (page.js, the global
// `orbidanePage`) shows messages, owns the AudioContext and holds the decoded soundtrack.

mergeInto(LibraryManager.library, {
  // ---- Canvas ---------------------------------------------------------------------------------

  pagePrepareCanvas: function () {
    orbidanePage.prepareCanvas();
  },

  pageOpenCanvas: function (width, height, keepCanvas) {
    orbidanePage.showPresentation(width, height, !!keepCanvas);
  },

  pageCloseCanvas: function () {
    orbidanePage.hidePresentation();
  },

  pageSetCursorHidden: function (hidden) {
    orbidanePage.setCursorHidden(!!hidden);
  },

  pageShowTime: function (seconds, paused) {
    orbidanePage.showTime(seconds, !!paused);
  },

  $screenLock: {sentinel: null, wanted: false},
  pageSetScreenKeptOn__deps: ['$screenLock'],
  pageSetScreenKeptOn: function (keptOn) {
    screenLock.wanted = !!keptOn;
    if (!navigator.wakeLock) return;
    if (screenLock.wanted && !screenLock.sentinel) {
      navigator.wakeLock.request('screen').then(function (sentinel) {
        if (screenLock.wanted) screenLock.sentinel = sentinel;
        else sentinel.release();
      }, function () {});
    } else if (!screenLock.wanted && screenLock.sentinel) {
      screenLock.sentinel.release();
      screenLock.sentinel = null;
    }
  },

  pageShowError: function (text) {
    orbidanePage.showError(UTF8ToString(text));
  },

  pageRunEnded: function () {
    orbidanePage.runEnded();
  },

  // WebGL has no immediate mode. Emscripten stands in a thrower for glBegin but none for glEnd;
  // the renderer's one use of the pair (an empty draw for a desktop driver's fault) never runs
  // in a browser.
  glEnd: function () {
    throw 'glEnd: WebGL has no immediate mode';
  },

  // ---- Loading screen -------------------------------------------------------------------------

  $loadingScreen: {
    context: function () {
      return document.getElementById('loading').getContext('2d');
    },
    colour: function (red, green, blue) {
      return 'rgb(' + red + ',' + green + ',' + blue + ')';
    },
    // The font whose cell (ascent + descent) is 30 pixels, as the desktop sizes "arial".
    font: null,
    cellFont: function (context) {
      if (!this.font) {
        const probe = 100;
        context.font = probe + 'px Arial, "Liberation Sans", sans-serif';
        const metrics = context.measureText('Lg');
        const cell = metrics.fontBoundingBoxAscent + metrics.fontBoundingBoxDescent;
        const size = Math.round(30 * probe / cell);
        this.font = {css: size + 'px Arial, "Liberation Sans", sans-serif',
                     ascent: Math.ceil(metrics.fontBoundingBoxAscent * size / probe)};
      }
      return this.font;
    },
  },

  pageBeginLoadingScreen__deps: ['$loadingScreen'],
  pageBeginLoadingScreen: function (width, height) {
    const canvas = document.getElementById('loading');
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    canvas.hidden = false;
  },

  pageFillRectangle__deps: ['$loadingScreen'],
  pageFillRectangle: function (left, top, right, bottom, red, green, blue) {
    const context = loadingScreen.context();
    context.fillStyle = loadingScreen.colour(red, green, blue);
    context.fillRect(left, top, right - left, bottom - top);
  },

  pageDrawText__deps: ['$loadingScreen'],
  pageDrawText: function (x, y, text, red, green, blue) {
    const context = loadingScreen.context();
    const font = loadingScreen.cellFont(context);
    context.font = font.css;
    context.textBaseline = 'alphabetic';
    context.fillStyle = loadingScreen.colour(red, green, blue);
    context.fillText(UTF8ToString(text), x, y + font.ascent);
  },

  pageHideLoadingScreen: function () {
    document.getElementById('loading').hidden = true;
    orbidanePage.firstFrameShown();
  },

  // ---- Sound ----------------------------------------------------------------------------------

  // One output: the PCM as an AudioBuffer (made again only when a range before it is asked
  // for), the source node playing it, and where playback stands.
  $webAudio: {
    context: null,
    sampleRate: 0,
    channels: 0,
    range: null,  // {start, end, buffer}: the program's bytes the buffer plays (the decoded track's as copied, or made from them)
    node: null,
    startedAt: 0,  // the context's time when the node started
    offset: 0,     // seconds into the buffer the node started from, or where a pause left it
    pcmStart: 0,   // where the program's PCM starts: demo time 0
    stopNode: function () {
      if (this.node) {
        this.node.onended = null;
        this.node.stop();
        this.node.disconnect();
        this.node = null;
      }
    },
    startAt: function (offset) {
      this.stopNode();
      this.offset = offset;
      if (!this.range || offset >= this.range.buffer.duration) return;
      const node = this.context.createBufferSource();
      node.buffer = this.range.buffer;
      node.connect(this.context.destination);
      node.start(0, offset);
      this.node = node;
      this.startedAt = this.context.currentTime;
    },
    position: function () {
      return this.node ? this.offset + (this.context.currentTime - this.startedAt) : this.offset;
    },
    // The demo time the sound is at.
    demoTime: function () {
      if (!this.range) return null;
      return (this.range.start - this.pcmStart) / (2 * this.channels) / this.sampleRate + this.position();
    },
    // 16-bit interleaved samples from the program's memory, as Web Audio's float channels.
    makeBuffer: function (start, end) {
      const frames = (end - start) / (2 * this.channels);
      const buffer = this.context.createBuffer(this.channels, Math.max(1, frames), this.sampleRate);
      const samples = HEAP16.subarray(start >> 1, end >> 1);
      for (let channel = 0; channel < this.channels; ++channel) {
        const out = buffer.getChannelData(channel);
        for (let i = 0, j = channel; i < frames; ++i, j += this.channels) out[i] = samples[j] / 32768;
      }
      return {start: start, end: end, buffer: buffer};
    },
  },

  pageOpenAudio__deps: ['$webAudio'],
  pageOpenAudio: function (sampleRate, channels) {
    const context = orbidanePage.audioContext(sampleRate);
    if (!context) return 0;
    webAudio.context = context;
    webAudio.sampleRate = sampleRate;
    webAudio.channels = channels;
    orbidanePage.soundPosition(function () { return webAudio.demoTime(); });
    return 1;
  },

  pagePlayAudio__deps: ['$webAudio'],
  pagePlayAudio: function (bytes, count) {
    const frameBytes = 2 * webAudio.channels;
    const end = bytes + count - count % frameBytes;  // whole sample frames only
    const range = webAudio.range;
    if (!range || range.end !== end || bytes < range.start) webAudio.range = webAudio.makeBuffer(bytes, end);
    webAudio.startAt((bytes - webAudio.range.start) / frameBytes / webAudio.sampleRate);
  },

  pagePauseAudio__deps: ['$webAudio'],
  pagePauseAudio: function (paused) {
    if (paused && webAudio.node) {
      const position = webAudio.position();
      webAudio.stopNode();
      webAudio.offset = position;
    } else if (!paused && !webAudio.node) {
      webAudio.startAt(webAudio.offset);
    }
  },

  pageStopAudio__deps: ['$webAudio'],
  pageStopAudio: function () {
    webAudio.stopNode();
    webAudio.offset = webAudio.range ? webAudio.range.buffer.duration : 0;
  },

  pageCloseAudio__deps: ['$webAudio'],
  pageCloseAudio: function () {
    webAudio.stopNode();
    webAudio.range = null;
  },

  // ---- The soundtrack the page had decoded ----------------------------------------------------

  pageDecodedSampleFrames: function () {
    const track = orbidanePage.decodedTrack();
    return track ? track.buffer.length : 0;
  },

  pageCopyDecodedPcm__deps: ['$webAudio'],
  pageCopyDecodedPcm: function (out, room) {
    const track = orbidanePage.decodedTrack();
    if (!track) return 0;
    webAudio.pcmStart = out;  // the one block fed is the buffer's first
    const frameBytes = 4;  // 16-bit stereo
    const frames = Math.min(track.buffer.length, Math.floor(room / frameBytes));
    HEAP16.set(track.pcm.subarray(0, 2 * frames), out >> 1);
    // The decoded buffer, rounded as the program's copy is, plays these bytes.
    webAudio.range = {start: out, end: out + frames * frameBytes, buffer: track.buffer};
    return frames * frameBytes;
  },
});
